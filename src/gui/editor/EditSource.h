// "Adjust the Audio Power Source": the source level as power into a stated impedance, its
// polarity, and the design-wide delay shown as an acoustic path length.
#pragma once

#include "editor/TuningDialogBase.h"

class QCheckBox;
class QLabel;

namespace vorn {

class TEditRealSpin;

class TEditSrcForm : public TuningDialogBase {
    Q_OBJECT
public:
    /// Limits of the controls: watts, ohms and the delay as a path length in inches.
    static constexpr double MinWatts = 0.05, MaxWatts = 10000.0;
    static constexpr double MinOhms = 1.0, MaxOhms = 1000.0;
    static constexpr double MinDelayInches = -390.0, MaxDelayInches = 390.0;

    explicit TEditSrcForm(TuningHost& host, QWidget* parent = nullptr);

    /// Shows the dialog for the design's source and overall delay.
    void Open();
    /// Shows the source and delay again (after the main window changed them, e.g. polarity).
    void RefreshFromDesign();

    TEditRealSpin* ersWatts;
    TEditRealSpin* ersOhms;
    QLabel* stVrms;
    QPushButton* btnStd;
    QCheckBox* cbInvert;
    /// "overall delay added": clicking it sets the delay to 0.
    QLabel* stDelay;
    /// OverallDelay as the path length sound travels in that time, in inches.
    TEditRealSpin* ersDelay;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TEditRealSpin* createWattsSpinner();
    TEditRealSpin* createOhmsSpinner();
    TEditRealSpin* createDelaySpinner();
    void buildLayout();

    /// Vrms, Power and PowerOhms from the two spinners, then recalculation.
    void PowerChanged();
    void ShowVrms();
    void btnStdClick();
    void cbInvertClick(bool checked);
    void ersDelayValChange(double inches);
    void stDelayClick();
};

} // namespace vorn
