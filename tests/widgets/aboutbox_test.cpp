/*
 * Opens the about dialog from the main window's menu in each of the three interface languages,
 * checks its texts, icon, fixed size and default button, and closes it with Enter. The language is
 * written into the settings file before each application starts, so it is read at start. whenmodal
 * queues the checks, and they run inside the dialog's modal loop once the menu action has shown
 * it. Empty strings in the table skip that check for that language.
 */
#include "apptestbase.h"
#include "shell/aboutbox.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

using aboutbox = apptest;

TEST_F(aboutbox, showstheiconthetitleandtheversioninthelanguageandcloseswithenter) {
    const struct {
        const char *language;
        QString title, product, version;
    } cases[] = {
        {"3000", QStringLiteral("O programe"), QStringLiteral("Prekladač Zumira Basicu"),
         QStringLiteral("verzia 1.7")},
        {"2000", QString(), QStringLiteral("Zumira Basic Interpreter"),
         QStringLiteral("version 1.7")},
        {"1000", QString(), QString(), QStringLiteral("verze 1.7")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        app.reset(); // one application, with its sound device, at a time
        // The language must be in the settings file before start() builds the application, which
        // reads it then.
        writefile("vlak.ini", QByteArray("[environment]\nlanguage=") + c.language + "\n");
        application &a = start();
        showwindow();
        bool shown = false;
        // The checks are queued before the trigger because the dialog's modal loop blocks inside
        // trigger(); the queued call runs inside that loop.
        whenmodal<TAboutbox>([&](TAboutbox &d) {
            shown = true;
            if (!c.title.isEmpty()) {
                EXPECT_EQ(d.windowTitle(), c.title);
            }
            if (!c.product.isEmpty()) {
                EXPECT_EQ(d.ProductName->text(), c.product);
            }
            EXPECT_EQ(d.Version->text(), c.version);
            EXPECT_TRUE(d.Comments->text().isEmpty());
            EXPECT_TRUE(d.Comments->wordWrap());
            // One fixed line in every language; the adjective made from Braille's name keeps
            // his capital.
            EXPECT_EQ(d.Description->text(),
                      QStringLiteral("Hovoriaca hra o ceste vlakom, aj pre Braillovu klávesnicu."));
            EXPECT_FALSE(d.ProgramIcon->pixmap().isNull());
            EXPECT_FALSE(d.windowIcon().isNull());
            EXPECT_EQ(d.minimumSize(), d.maximumSize()); // fixed size
            EXPECT_TRUE(d.OKButton->isDefault());
            // The '&' accelerator marker must not reach the accessible name.
            EXPECT_FALSE(d.OKButton->accessibleName().contains(QLatin1Char('&')));
            // Return on the focused widget activates the default OK button, which accepts the
            // dialog and ends the modal loop.
            QTest::keyClick(d.focusWidget(), Qt::Key_Return);
        });
        a.form1->aboutsubmenu->trigger();
        EXPECT_TRUE(shown);
        // Once trigger() returns, the dialog is hidden and its result records the acceptance.
        EXPECT_FALSE(a.aboutbox->isVisible());
        EXPECT_EQ(a.aboutbox->result(), QDialog::Accepted);
    }
}
