/*
 * Exposes the screen area to Qt's accessibility layer as a read-only, multi-line Terminal object
 * with a text interface. A factory is installed once, and it builds the interface for each
 * screenarea object. Every text query reads the area's current plain text, so all offsets are
 * positions in toPlainText. Boundary queries go to textboundary, and piece turns the result into a
 * start, an end and a string. Geometry comes from the area's cursor rectangles and font metrics,
 * mapped to global coordinates. The selection is reported from the area's cursor, but the
 * interface cannot change it.
 */
#include "shell/screenaccessible.h"

#include "shell/screenarea.h"
#include "shell/textboundary.h"

#include <QAccessibleWidget>
#include <QTextBlock>
#include <algorithm>

namespace {

class screenaccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit screenaccessible(screenarea *area) : QAccessibleWidget(area, QAccessible::Terminal) {}

    // Requests for the text interface return this object seen through that base. Every other
    // request goes to the widget implementation.
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    // Keeps the widget's own state flags and adds readOnly, multiLine and selectableText to them.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }
    // The Value text is the whole screen text. Name, description and the other kinds come from the
    // widget.
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? all() : QAccessibleWidget::text(t);
    }

    // Selections are the area's own (a sighted helper may select with the mouse).
    void selection(int index, int *start, int *end) const override {
        const QTextCursor c = area()->textCursor();
        *start = index == 0 && c.hasSelection() ? c.selectionStart() : 0;
        *end = index == 0 && c.hasSelection() ? c.selectionEnd() : 0;
    }
    // There is at most one selection, and it has index 0, which matches what selection reports.
    int selectionCount() const override { return area()->textCursor().hasSelection() ? 1 : 0; }
    // These three do nothing, so the only selection is the one made in the area itself.
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}

    int cursorPosition() const override { return area()->textCursor().position(); }
    // The position is clamped into 0..characterCount, so a request for -3 puts the caret at 0.
    void setCursorPosition(int position) override {
        QTextCursor c = area()->textCursor();
        c.setPosition(std::clamp(position, 0, characterCount()));
        area()->setTextCursor(c);
    }

    // A negative end, or one past the text, means the end of the text. The start is clamped into
    // 0..end, so text(10, 4) gives mid(4, 0), an empty string.
    QString text(int start, int end) const override {
        const QString t = all();
        if (end < 0 || end > t.size())
            end = int(t.size());
        start = std::clamp(start, 0, end);
        return t.mid(start, end - start);
    }
    int characterCount() const override { return int(all().size()); }

    // The rectangle's top-left is the caret before the character, and its width is the advance of
    // that character. A line end is measured as a space, so it still has a visible width.
    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount())
            return {};
        QTextCursor c(area()->document());
        c.setPosition(offset);
        const QRect caret = area()->cursorRect(c);
        const QString ch = all().mid(offset, 1);
        const int width = area()->fontMetrics().horizontalAdvance(
            ch == QStringLiteral("\n") ? QStringLiteral(" ") : ch);
        return QRect(area()->viewport()->mapToGlobal(caret.topLeft()),
                     QSize(width, caret.height()));
    }
    // A point outside the viewport, above or below the row, or left of the row's start gives -1.
    // The column is the distance from the left edge divided by the width of 'M': 35 px with an 8
    // px 'M' gives column 4. Columns at or past the line end (block.length() - 1 characters) also
    // give -1.
    int offsetAtPoint(const QPoint &point) const override {
        const QPoint local = area()->viewport()->mapFromGlobal(point);
        if (!area()->viewport()->rect().contains(local))
            return -1;
        const QTextBlock block = area()->cursorForPosition(local).block();
        QTextCursor first(block);
        const QRect left = area()->cursorRect(first);
        if (local.y() < left.top() || local.y() >= left.bottom() + 1 || local.x() < left.left())
            return -1;
        const int column =
            (local.x() - left.left()) / area()->fontMetrics().horizontalAdvance(QLatin1Char('M'));
        return column < block.length() - 1 ? block.position() + column : -1;
    }
    void scrollToSubstring(int, int) override {}
    // No attributes are reported, and the attribute range is empty at the offset.
    QString attributes(int offset, int *start, int *end) const override {
        *start = offset;
        *end = offset;
        return {};
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                         int *end) const override {
        return piece(textboundary::at(all(), offset, boundary), start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                             int *end) const override {
        return piece(textboundary::before(all(), offset, boundary), start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                            int *end) const override {
        return piece(textboundary::after(all(), offset, boundary), start, end);
    }

  private:
    // The factory builds this class only for screenarea objects, so the widget is always one.
    screenarea *area() const { return static_cast<screenarea *>(widget()); }
    QString all() const { return area()->toPlainText(); }
    // A start below 0 is textboundary's empty piece. It gives an empty string, and -1 for both
    // bounds.
    QString piece(textboundary::piece p, int *start, int *end) const {
        *start = p.start;
        *end = p.end;
        return p.start < 0 ? QString() : all().mid(p.start, p.end - p.start);
    }
};

// Any object that is not a screenarea gets nullptr.
QAccessibleInterface *screenfactory(const QString &, QObject *object) {
    if (auto *area = qobject_cast<screenarea *>(object))
        return new screenaccessible(area);
    return nullptr;
}

} // namespace

void installscreenaccessible() {
    // A function-local static is initialised once, even with concurrent callers, so the factory is
    // registered a single time however often this is called.
    static const bool installed = [] {
        QAccessible::installFactory(screenfactory);
        return true;
    }();
    (void)installed;
}
