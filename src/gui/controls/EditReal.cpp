/*
 * Implements the entry's two states. The text either shows value_ formatted by format_ (or
 * override_ when set), or holds typing: typing_ set, underlined, and coloured by validity.
 * FilterTyping runs on each user edit. CommitText ends typing by parsing the text against min_ and
 * max_ and firing a signal. Redisplay drops typing and restores the resting look. The key,
 * double-click, focus-out and context-menu handlers decide when a commit happens.
 */
#include "EditReal.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>

#include "controls/ModalRunner.h"

namespace vorn {

TEditReal::TEditReal(QWidget* parent) : QLineEdit(parent) {
    // textEdited fires only for user edits, not for setText, so the setText calls in Redisplay and
    // FilterTyping do not re-enter the filter.
    connect(this, &QLineEdit::textEdited, this, &TEditReal::FilterTyping);
    SetEntryColour(kEntryValidRgb);
    Redisplay();
}

void TEditReal::SetRealValue(double value) {
    value_ = value;
    Redisplay();
}

void TEditReal::SetIntOnly(bool on) {
    format_.IntOnly = on;
    Redisplay();
}

void TEditReal::SetEngUnits(bool on) {
    format_.EngUnits = on;
    Redisplay();
}

void TEditReal::SetDefNumChars(int digits) {
    format_.DefNumChars = digits;
    Redisplay();
}

void TEditReal::SetUnits(const QString& units) {
    format_.Units = units.toStdString();
    Redisplay();
}

void TEditReal::SetShowUnits(bool on) {
    format_.ShowUnits = on;
    Redisplay();
}

void TEditReal::SetOverrideText(const QString& text) {
    override_ = text;
    Redisplay();
}

void TEditReal::SetEntryColour(QRgb rgb) {
    colour_ = rgb;
    QPalette pal = palette();
    // Set in every colour group so the background holds while the window is inactive or the widget
    // disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, QColor(rgb));
    setPalette(pal);
}

void TEditReal::SetRestColour(QRgb rgb) {
    restColour_ = rgb;
    if (!typing_)
        SetEntryColour(rgb);
}

void TEditReal::SetUnderline(bool on) {
    QFont f = font();
    // Skips setFont when nothing changes.
    if (f.underline() == on)
        return;
    f.setUnderline(on);
    setFont(f);
}

void TEditReal::Redisplay() {
    // Every setter calls Redisplay, so each one also discards uncommitted typing.
    typing_ = false;
    setText(override_.isEmpty() ? QString::fromStdString(FormatValueText(value_, format_))
                                : override_);
    SetUnderline(false);
    SetEntryColour(restColour_);
}

void TEditReal::FilterTyping() {
    const QString shown = text();
    const QByteArray all = shown.toUtf8();
    // FilterEntryText works on UTF-8 bytes, so the caret is turned into a byte offset. For "µ5"
    // with the caret after "5", cursorPosition is 2 but the offset is 3.
    const qsizetype caretBytes = shown.left(cursorPosition()).toUtf8().size();
    const FilteredEntry r = FilterEntryText(std::string_view(all.constData(), all.size()),
                                            static_cast<std::size_t>(caretBytes), format_);
    setText(QString::fromStdString(r.Text));
    // The caret lands in the number or on the prefix letter, which are plain ASCII.
    setCursorPosition(static_cast<int>(r.Caret));
    typing_ = true;
    SetUnderline(true);
    // Only the colour reflects validity here; value_ stays untouched until CommitText.
    const ValueParse p = ParseValueText(r.Text, format_.IntOnly, min_, max_);
    SetEntryColour(p.Valid ? kEntryValidRgb : kEntryInvalidRgb);
}

void TEditReal::CommitText() {
    // Untyped text is not reparsed, because the shown text may be rounded and reparsing would
    // alter value_. The signal still fires with the unchanged value.
    if (!typing_) {
        Redisplay();
        emit OnValChange(this, value_);
        return;
    }
    const ValueParse p = ParseValueText(text().toStdString(), format_.IntOnly, min_, max_);
    if (p.Valid) {
        value_ = p.Value;
        Redisplay();
        emit OnValChange(this, value_);
    } else {
        Redisplay();
        // A rejected entry leaves value_ as it was; the text reverts before OnValErr fires.
        emit OnValErr(this, p.ErrCode, value_);
    }
}

void TEditReal::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CommitText();
        // OnDblClick fires after Enter even when the commit was rejected.
        emit OnDblClick(this);
        event->accept();
        return;
    case Qt::Key_Escape:
        Redisplay();
        event->accept();
        return;
    case Qt::Key_Up:
    // Inside a spinner, its event filter sees step keys first and consumes them.
    case Qt::Key_Down:
        CommitText();
        event->accept();
        return;
    default:
        break;
    }
    // Tested before the base handler inserts and filters the pasted text; a paste into typing then
    // commits at once.
    const bool paste = event->matches(QKeySequence::Paste);
    QLineEdit::keyPressEvent(event);
    if (paste && typing_)
        CommitText();
}

void TEditReal::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    if (typing_)
        FilterTyping();
    CommitText();
    emit OnDblClick(this);
}

void TEditReal::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Focus lost to a popup, such as the context menu, does not commit; the menu handler decides.
    if (commitOnFocusOut_ && typing_ && event->reason() != Qt::PopupFocusReason)
        CommitText();
}

void TEditReal::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    QAction* chosen = CurrentModalRunner().ExecMenu(*menu, event->globalPos());
    // The menu's paste has already run (and been filtered); a paste commits at once. Qt names
    // the item "edit-paste" from 6.5 on; before, only its caption tells it.
    const bool paste = chosen && (chosen->objectName() == QLatin1String("edit-paste") ||
                                  chosen->text().startsWith(QLineEdit::tr("&Paste")));
    if (paste && typing_)
        CommitText();
    // The menu from createStandardContextMenu belongs to the caller, so it is freed here.
    delete menu;
}

} // namespace vorn
