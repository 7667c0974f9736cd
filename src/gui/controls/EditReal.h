// One-line value entry: shows a value with an SI prefix letter and a bracketed unit, cleans the
// text while the user types, and commits it on Enter, double-click, paste or (inside a spinner)
// when the focus leaves.
#pragma once

#include <QLineEdit>
#include <QRgb>

#include "base/ValueText.h"

namespace vorn {

/// Background of a valid or committed entry.
inline constexpr QRgb kEntryValidRgb = qRgb(255, 255, 255);
/// Background while the typed text is not a valid in-range value.
inline constexpr QRgb kEntryInvalidRgb = qRgb(255, 255, 0);
/// Background of a disabled spinner's edit box.
inline constexpr QRgb kEntryDisabledRgb = qRgb(249, 247, 217);

/// Events are Qt signals named after them and carry the sender first:
/// OnValChange(sender, value) after a valid commit, OnValErr(sender, code, value) with a
/// ValueErrCode and the unchanged value after a rejected one, OnDblClick(sender) after Enter or
/// a double-click has committed.
class TEditReal : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditReal(QWidget* parent = nullptr);

    double RealValue() const { return value_; }
    /// Stores and shows the value, dropping any typing; fires nothing.
    void SetRealValue(double value);
    double MinValue() const { return min_; }
    void SetMinValue(double v) { min_ = v; }
    double MaxValue() const { return max_; }
    void SetMaxValue(double v) { max_ = v; }
    bool IntOnly() const { return format_.IntOnly; }
    void SetIntOnly(bool on);
    bool EngUnits() const { return format_.EngUnits; }
    void SetEngUnits(bool on);
    int DefNumChars() const { return format_.DefNumChars; }
    void SetDefNumChars(int digits);
    QString Units() const { return QString::fromStdString(format_.Units); }
    void SetUnits(const QString& units);
    bool ShowUnits() const { return format_.ShowUnits; }
    void SetShowUnits(bool on);
    const ValueTextFormat& Format() const { return format_; }

    /// Commits the text: a valid entry becomes RealValue and fires OnValChange, an invalid one
    /// fires OnValErr; the value is shown again either way. Untyped text stands for RealValue
    /// itself, so committing it loses no digits.
    void CommitText();
    /// Shows RealValue again (white, not underlined), dropping any typing.
    void Redisplay();
    /// True while the text holds typing that has not been committed or dropped.
    bool IsTyping() const { return typing_; }

    /// Edits inside spinners commit typed text when they lose the focus.
    void SetCommitOnFocusOut(bool on) { commitOnFocusOut_ = on; }
    /// A text shown instead of the value while not empty ("(short)", "*open*").
    void SetOverrideText(const QString& text);
    /// Background colour of the edit box (kEntry...Rgb).
    void SetEntryColour(QRgb rgb);
    QRgb EntryColour() const { return colour_; }
    /// Colour of a shown (committed) value: white, or pale yellow while a spinner is disabled.
    void SetRestColour(QRgb rgb);

signals:
    void OnValChange(vorn::TEditReal* sender, double value);
    void OnValErr(vorn::TEditReal* sender, int errCode, double value);
    void OnDblClick(vorn::TEditReal* sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// Rebuilds typed text from its allowed characters and colours it by validity.
    void FilterTyping();
    void SetUnderline(bool on);

    ValueTextFormat format_;
    double value_ = 1.0;
    double min_ = 0.0;
    double max_ = 10.0;
    bool typing_ = false;
    bool commitOnFocusOut_ = false;
    QString override_;
    QRgb colour_ = kEntryValidRgb;
    QRgb restColour_ = kEntryValidRgb;
};

} // namespace vorn
