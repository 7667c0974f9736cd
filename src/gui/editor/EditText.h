// "Text Entry": the modal dialog for a label's text, font size and colour. However it closes
// (Enter, Esc, "ok", the window's close button), what it shows is stored.
#pragma once

#include <QColor>
#include <QDialog>

#include "model/Wire.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vorn {

class SchemRender;
class TEditRealSpin;
class TuningHost;

class TEditTextForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int MinFontSize = 6, MaxFontSize = 36, DefaultFontSize = 8;

    /// `render` measures the label's text for its Bounds at the design's zoom.
    TEditTextForm(TuningHost& host, SchemRender& render, QWidget* parent = nullptr);

    /// Edits a label of the design: runs modally (through the current ModalRunner), then stores
    /// Text, FontSize and Color into it and recomputes its Bounds.
    void Execute(TStext& label);
    /// Asks for a new label: starts from an empty text, size 8 and navy, and returns what the
    /// dialog shows when it closes (Text, FontSize, Color; position and Bounds are the caller's).
    TStext ExecuteNew();

    /// The colour the swatch shows, as a label colour reference (red in the low byte).
    int32_t ColorRef() const;

    QLineEdit* eText;
    TEditRealSpin* ersFontSize;
    QLabel* stColor;
    /// The colour swatch; clicking it opens the colour dialog.
    QPushButton* pnColor;
    QPushButton* btnOk;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* createTextEdit();
    TEditRealSpin* createSizeSpinner();
    QPushButton* createSwatch();
    void buildLayout();

    /// Shows a label's fields; `label` stays the reference for an untouched font size.
    void Load(const TStext& label);
    /// Runs the dialog; afterwards the controls hold what is to be stored.
    void Run();
    /// Writes the dialog's fields into `label` (Bounds are not touched).
    void StoreInto(TStext& label) const;
    void SetSwatch(const QColor& c);
    void pnColorClick();

    TuningHost& host_;
    SchemRender& render_;
    QColor color_;
    int32_t loadedFontSize_ = DefaultFontSize;
};

} // namespace vorn
