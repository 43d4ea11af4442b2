/*
 * Builds a message box out of kit children: one icon, one text label, and one button for each row
 * of kButtons. Each setter that changes the icon, text or button set recomputes the whole layout.
 * In layout, the message is wrapped to a width limit, the label and icon are sized, and the shown
 * buttons are lined up on the right under the text. go hands the box to the test driver when it is
 * enabled. The file also keeps a count of live wait-cursor objects.
 */
#include "kit/GwMessageBox.h"

#include "kit/GwTest.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// mask is the button flag, id is the child's name (button_of looks the child up by it), and label
// is its first text.
struct BoxButton {
    int mask;
    const char* id;
    const char* label;
};

// The table order is the order of the buttons from left to right, and also the order
// default_answer checks them in.
constexpr std::array kButtons{
    BoxButton{GwMB_OK, "OK", "OK"},
    BoxButton{GwMB_YES, "Yes", "Yes"},
    BoxButton{GwMB_NO, "No", "No"},
    BoxButton{GwMB_CANCEL, "Cancel", "Cancel"},
};

constexpr int kBoxMargin = 12;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kMinTextWidth = 220;
constexpr int kMaxTextWidth = 560;  // wider messages are broken into lines
constexpr int kLineHeight = 18;
constexpr int kIconSize = 32;

// The number of GwWaitObject instances alive now.
int g_nWaitObjects = 0;

// Where a line that is too wide breaks: after the last blank or path separator of the part that
// fits, else at the width itself (a long path may have neither). Returns the length of the first
// line, at least one character.
size_t breakOf(const std::string& line, size_t fits)
{
    // Stops at at == 1 so a break never leaves the first line empty. For "hello world again" with
    // fits 13, at 12 finds the blank and the result is 12, which gives "hello world" after
    // trimming.
    for (size_t at = fits; at > 1; --at) {
        const char c = line[at - 1];
        if (c == ' ' || c == '/' || c == '\\')
            return at;
    }
    // No break point was found: cut at the fitting width. When fits is 0 (a single character is
    // already too wide), cut 1 anyway so the loop that calls this always makes progress.
    return std::max<size_t>(fits, 1);
}

// One line of the message in lines no wider than the limit.
void wrapInto(std::vector<std::string>& lines, std::string line, int limit, const GwCore& measure)
{
    // Kept so that an empty source line still adds one empty line, which keeps blank lines of the
    // message.
    const size_t before = lines.size();
    while (measure.text_extent(GwString(line)) > limit) {
        size_t fits = 0;
        // Measures longer and longer prefixes to find how many characters fit; this costs one
        // measurement per character of each line.
        while (fits < line.size() && measure.text_extent(GwString(line.substr(0, fits + 1))) <= limit)
            ++fits;
        const size_t cut = breakOf(line, fits);
        std::string head = line.substr(0, cut);
        // Trailing blanks at the cut, and leading blanks of the rest, would otherwise widen lines
        // or indent the next one.
        while (!head.empty() && head.back() == ' ')
            head.pop_back();
        lines.push_back(head);
        line.erase(0, cut);
        while (!line.empty() && line.front() == ' ')
            line.erase(0, 1);
    }
    if (!line.empty() || lines.size() == before)
        lines.push_back(line);
}

// The widest text line a box may have: the kit's limit, or less where the screen is narrower.
int textLimit(int besideText)
{
    // For example, a screen 500 wide with 36 needed beside the text gives min(560, 464) = 464. The
    // result never goes under kMinTextWidth, even on a narrower screen.
    int limit = kMaxTextWidth;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        limit = std::min(limit, screen->availableGeometry().width() - besideText);
    return std::max(limit, kMinTextWidth);
}

}  // namespace

// The children get fixed names so button_of can find them. The icon stays hidden until set_bitmap
// names a known symbol, and set_buttons(GwMB_OK) leaves only OK shown and makes the first layout.
GwMessageBox::GwMessageBox(const GwString& title, GwCore* parent)
    : GwCore(GwKind::MessageBox, "GwMessageBox", parent)
{
    set_title(title);
    m_pIcon = new GwCore(GwKind::Bitmap, "icon", this);
    m_pIcon->hide();
    m_pLabel = new GwCore(GwKind::Label, "text", this);
    for (const BoxButton& b : kButtons) {
        auto* button = new GwCore(GwKind::Button, b.id, this);
        button->set_text(b.label);
        button->set_answer(GwAnswerOfButton(b.mask));
    }
    set_buttons(GwMB_OK);
}

// Gives the answer of the first shown button that is the default. A default button that
// set_buttons has hidden does not count.
int GwMessageBox::default_answer() const
{
    for (const BoxButton& b : kButtons)
        if ((m_nButtons & b.mask) && button_of(b.mask)->is_default())
            return GwAnswerOfButton(b.mask);
    return GwANSWER_NONE;
}

// For example, Yes|No with No as default closes with the answer of No. Yes|No|Cancel closes with
// Cancel whatever the default is. OK alone with no default keeps close at GwANSWER_OK from the
// struct.
GwMessageBox::Answers GwMessageBox::answers_of(int buttons, int defaultButton)
{
    Answers answers;
    if (defaultButton != GwMB_NONE && (buttons & defaultButton))
        answers.byDefault = GwAnswerOfButton(defaultButton);
    if (buttons & GwMB_CANCEL)
        answers.close = GwANSWER_CANCEL;
    else if (answers.byDefault != GwANSWER_NONE)
        answers.close = answers.byDefault;
    return answers;
}

// Null for a mask that is not exactly one table flag, such as a combination of flags.
GwCore* GwMessageBox::button_of(int mask) const
{
    for (const BoxButton& b : kButtons)
        if (b.mask == mask)
            return child(b.id);
    return nullptr;
}

void GwMessageBox::set_bitmap(const GwString& name)
{
    // The base call comes first so that bitmap() reports the name even when no symbol matches.
    GwCore::set_bitmap(name);
    static const std::pair<const char*, QStyle::StandardPixmap> symbols[] = {
        {"mb_stop", QStyle::SP_MessageBoxCritical},
        {"mb_info", QStyle::SP_MessageBoxInformation},
        {"mb_quest", QStyle::SP_MessageBoxQuestion},
        {"mb_warn", QStyle::SP_MessageBoxWarning},
    };
    // When the icon's widget is not a QLabel, nothing can be shown, so the icon stays hidden.
    auto* icon = qobject_cast<QLabel*>(m_pIcon->widget());
    bool known = false;
    for (const auto& [symbol, pixmap] : symbols) {
        if (name == symbol && icon) {
            icon->setPixmap(QApplication::style()->standardIcon(pixmap).pixmap(kIconSize, kIconSize));
            known = true;
        }
    }
    if (known)
        m_pIcon->show();
    else
        m_pIcon->hide();
    // The icon's width moves the text, so the box is laid out again.
    layout();
}

void GwMessageBox::set_message(const GwString& text)
{
    m_sMessage = text;
    layout();
}

void GwMessageBox::set_buttons(int mask)
{
    m_nButtons = mask;
    for (const BoxButton& b : kButtons) {
        GwCore* button = button_of(b.mask);
        if (mask & b.mask)
            button->show();
        else
            button->hide();
    }
    layout();
}

void GwMessageBox::set_default_button(int mask)
{
    // A mask that matches no row clears the default flag on every button.
    for (const BoxButton& b : kButtons) {
        GwCore* button = button_of(b.mask);
        button->set_default(b.mask == mask);
    }
}

void GwMessageBox::set_button_text(int mask, const GwString& label)
{
    if (GwCore* button = button_of(mask))
        button->set_text(label);
}

void GwMessageBox::set_decoration(bool decorated)
{
    if (QWidget* w = widget())
        w->setWindowFlag(Qt::FramelessWindowHint, !decorated);
}

void GwMessageBox::layout()
{
    // shown counts the buttons in the mask, because widths and positions depend on it.
    int shown = 0;
    for (const BoxButton& b : kButtons)
        shown += (m_nButtons & b.mask) ? 1 : 0;
    const int iconWidth = m_pIcon->is_visible() ? kIconSize + kBoxMargin : 0;
    // The room beside the text is the icon plus three margins: left, between and right.
    const int limit = textLimit(iconWidth + 3 * kBoxMargin);
    std::vector<std::string> lines;
    const std::string& text = m_sMessage.str();
    // Each '\n'-separated piece is wrapped on its own, so hard line breaks stay where they are.
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        wrapInto(lines, text.substr(start, end == std::string::npos ? std::string::npos : end - start), limit,
                 *m_pLabel);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    int widest = 0;
    std::string wrapped;
    for (size_t i = 0; i < lines.size(); ++i) {
        widest = std::max(widest, m_pLabel->text_extent(GwString(lines[i])));
        wrapped += (i > 0 ? "\n" : "") + lines[i];
    }
    m_pLabel->set_text(GwString(wrapped));
    m_pIcon->set_rectangle(GwRectangle{kBoxMargin, kBoxMargin, kIconSize, kIconSize});
    // Example: no icon and two buttons with the label width at 220 gives width max(220, 184) + 24
    // = 244.
    const int textWidth = std::max(kMinTextWidth, widest + kBoxMargin);
    const int width = std::max(iconWidth + textWidth, shown * (kButtonWidth + kBoxMargin)) + 2 * kBoxMargin;
    // The text block is at least as tall as a shown icon, so the buttons never overlap the icon.
    const int textHeight =
        std::max(static_cast<int>(lines.size()) * kLineHeight, m_pIcon->is_visible() ? kIconSize : 0);
    m_pLabel->set_rectangle(GwRectangle{kBoxMargin + iconWidth, kBoxMargin, textWidth, textHeight});
    // Right-aligns the buttons. Continuing the example, x = 244 − 12 − 184 + 12 = 60, so the
    // buttons sit at 60 and 152 and end 12 short of the right edge.
    int x = width - kBoxMargin - shown * (kButtonWidth + kBoxMargin) + kBoxMargin;
    const int y = 2 * kBoxMargin + textHeight;
    for (const BoxButton& b : kButtons) {
        if (!(m_nButtons & b.mask))
            continue;
        button_of(b.mask)->set_rectangle(GwRectangle{x, y, kButtonWidth, kButtonHeight});
        x += kButtonWidth + kBoxMargin;
    }
    // Only width and height change; the box keeps its current position.
    GwRectangle r = rectangle();
    r.width = width;
    r.height = y + (shown ? kButtonHeight + kBoxMargin : 0);
    set_rectangle(r);
}

int GwMessageBox::go()
{
    // Under the test driver, the driver gives the answer from what the box shows and which answers
    // it would allow, and the window is never run.
    if (GwTest::enabled()) {
        set_result(GwTest::on_message_box(title(), m_sMessage, m_nButtons, close_answer(), default_answer(), bitmap()));
        return result();
    }
    return GwCore::go();
}

GwWaitObject::GwWaitObject()
{
    ++g_nWaitObjects;
    // The count is kept under the test driver as well, but the cursor is left alone. Nested
    // objects stack override cursors, and each destructor removes one.
    if (!GwTest::enabled())
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

GwWaitObject::~GwWaitObject()
{
    --g_nWaitObjects;
    if (!GwTest::enabled() && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

int GwWaitObject::active()
{
    return g_nWaitObjects;
}
