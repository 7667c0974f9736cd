// The curve settings dialog, one instance shared by every graph window: colour from the
// palette, phase curve, smoothing (SPL curves), and removal. Changes apply to the curve (or the
// file curve) at once, and every graph is recalculated.
#pragma once

#include <QDialog>
#include <QFrame>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace vorn {

class TPlotForm;
class TSchem;
struct TSeriesDef;

/// A colour panel of the dialog; a click selects it.
class ColorPanel : public QFrame {
    Q_OBJECT
public:
    ColorPanel(int index, QWidget* parent);
    int Index() const { return index_; }
signals:
    void Clicked(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int index_;
};

class TSeriesEditForm : public QDialog {
    Q_OBJECT
public:
    /// The main window's instance, made on first use.
    static TSeriesEditForm& Shared(TSchem& schem);
    explicit TSeriesEditForm(QWidget* parent = nullptr);

    /// Sets the dialog up for a curve (`curve`, outside file mode) or for the file curve
    /// (`fileMode`): name, selected colour, phase box (set without running its action), height,
    /// and which controls show for the graph's kind.
    void Prepare(TPlotForm& graph, TSeriesDef* curve, const QString& name, bool fileMode,
                 int colorIndex, bool phaseChecked);
    /// Runs the dialog modally: QDialog::Accepted ("Ok"), TPlotForm::RemoveCurveResult ("Remove
    /// this Curve") or QDialog::Rejected.
    int Execute();

    int SelectedColor() const { return selected_; }
    bool PhaseChecked() const;
    double ChosenSmoothing() const { return smoothing_; }

    /// Smoothing in octaves of a drop-down item (0 none ... 6 one octave, 7 auditory ERB).
    static double SmoothingOfItem(int item);
    /// The drop-down item that shows a stored smoothing.
    static int ItemOfSmoothing(double octaves);

    /// Heights: an SPL curve outside file mode, and every other case.
    static constexpr int SplHeight = 158;
    static constexpr int PlainHeight = 129;

    std::array<ColorPanel*, 10> Panels{}; ///< Panel1..Panel10
    QLabel* stSelect;
    QCheckBox* cbShowPhase;
    QLabel* stAdditional;
    QLabel* stSmoothing;
    QComboBox* ComboBox1;
    QPushButton* btnOk;
    QPushButton* btnRemove;

private:
    void PanelClick(int index);
    void ShowSelection();
    /// Applies the dialog's choices to the curve or the file curve, then recalculates.
    void ApplyLive();

    TPlotForm* graph_ = nullptr;
    TSeriesDef* curve_ = nullptr;
    int kind_ = 0;
    QString name_;
    int selected_ = 0;
    bool fileMode_ = false;
    double smoothing_ = 0.0;
    bool preparing_ = false;
};

} // namespace vorn
