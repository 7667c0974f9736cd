// The axes of a graph window and its "Scale" menu: the layout for each kind, the vertical
// layouts (dB, ohm, volt, amp, watt, time, square wave, delay), the step menus, "Time Length",
// and the single-value dialogs whose every change the graph follows live.
#pragma once

#include <QString>

#include <vector>

class QAction;
class QActionGroup;
class QMenu;

namespace vorn {

class TERSform1;
class TPlotForm;

class PlotScales {
public:
    /// Fills the form's miScale.
    explicit PlotScales(TPlotForm& form);

    /// Layout for the window's kind, at creation: axes, titles, grids, the file item, AutoSystem,
    /// then the vertical layout.
    void LayOutForKind();
    /// The vertical layout of the kind with the current steps, and which scale items show.
    void ApplyVerticalLayout();
    /// "Vertical offset for file data" shows on dB graphs while the file curve has more than one
    /// point.
    void UpdateFileOffsetItem();

    // Dialogs (TERSform1), placed 5 pixels left of and above the window's top-left corner.
    void MinFrequencyClick();
    void MaxFrequencyClick();
    void VertCenterClick();
    void IrScaleClick();
    void UsecScaleClick();
    void TestFrequencyClick();
    void FileOffsetClick();

    /// Title of the time-domain "vertical scale" dialog of the window's kind.
    QString IrScaleTitle() const;

    QAction* miMinFreq;
    QAction* miMaxFreq;
    QMenu* miStepSize; ///< "vertical step size": dB per division
    QAction* miCenter; ///< "vertical center"
    QMenu* miOhmScale; ///< "vertical scale": ohms per division
    QMenu* miVoltScale;
    QMenu* miAmpScale;
    QMenu* miWattScale;
    QAction* miIrScale;    ///< "vertical scale" of impulse, step and square wave
    QAction* miUsecScale;  ///< "vertical scale" of the delay kinds
    QMenu* miTimeLength;   ///< "Time Length"
    QAction* miTestFreq;   ///< "Test Frequency"
    QAction* miFileOffset; ///< "Vertical offset for file data"

private:
    /// A submenu of radio items, one per value; `checked` is the value that starts checked.
    QMenu* AddStepMenu(const QString& title, const std::vector<double>& values, const QString& unit,
                       double checked, double* target);
    void AddTimeLengthMenu();
    /// A single-value dialog for this window with its title, placed by the window.
    TERSform1* NewDialog(const QString& title);
    void SetLeftRange(double min, double max, double increment);

    TPlotForm& form_;
};

} // namespace vorn
