#include "apptestbase.h"
#include "shell/laterstart.h"

#include <QWindow>

namespace {

// The program's own start: the main window alone, the rest once the window is exposed.
class windowfirst : public apptest {
  protected:
    void TearDown() override {
        rest.reset();
        apptest::TearDown();
    }
    void start(int fallbackms) {
        app = std::make_unique<application>(folder.filePath("vlak"), '.', std::string(),
                                            application::startup::windowfirst);
        rest = std::make_unique<laterstart>(
            app->form1.get(), [this] { app->finishstart(); }, fallbackms);
    }
    std::unique_ptr<laterstart> rest;
};

} // namespace

// The rest of the start comes by the window's exposure, or, for a window that is never shown,
// after the fallback's while; either way the program is then whole and nothing is told.
TEST_F(windowfirst, therestcomesoncethewindowisexposedorafterawhile) {
    const struct {
        const char *name;
        bool shown;
        int fallbackms;
    } cases[] = {{"shown (the fallback far off)", true, 600000}, {"never shown", false, 50}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        start(c.fallbackms);
        EXPECT_FALSE(app->started());
        EXPECT_EQ(app->device, nullptr) << "the sound device opens after the window";
        EXPECT_FALSE(app->form1->usesapi5submenu->isVisible()) << "the settings come after it";
        if (c.shown)
            app->form1->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return app->started(); }, 10000));
        EXPECT_NE(app->device, nullptr);
        EXPECT_TRUE(app->form1->usesapi5submenu->isVisible());
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        rest.reset();
        app.reset();
    }
}

// Input that comes before the rest of the start runs it first: closing the window at once
// saves the memory image that was read, not an empty one over it, and a key finds the program
// whole and lands in the key buffer.
TEST_F(windowfirst, inputbeforetherestfindstheprogramwhole) {
    QByteArray image(65536, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i * 31 % 251);
    writefile("ram.dat", image);
    start(600000);
    QTest::keyClick(app->form1->printmemo, Qt::Key_7);
    EXPECT_TRUE(app->started());
    EXPECT_EQ(app->library.keybuffer, "7");
    app->form1->close();
    EXPECT_EQ(readfile("ram.dat"), image);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}
