// "Geometry setup": the geometric model's values of the selected driver, the target and
// microphone, the cabinet (drawn only) and the room boundaries with their surface response
// files. Every change is written into the design at once; values that reach the response mark
// the geometry dirty and recalculate, values that only feed the picture redraw it.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

#include "model/Baffle.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vorn {

struct TDriver;
class TEditRealSpin;
class TSchem;

/// Title, filter and folder (under the support folder) of the surface file dialog.
inline constexpr const char* SurfaceDialogTitle = "Select FRD file for this boundary surface";
inline constexpr const char* SurfaceDialogFilter = "FRD response files (*.frd)";
inline constexpr const char* SurfaceFolder = "BoundaryFiles";
/// Label of a boundary without a surface response file.
inline constexpr const char* NoSurfaceText = "--no surface response file--";

class TCabSetupForm : public QWidget {
    Q_OBJECT
public:
    /// The boundaries in row order, with their surface index of TBaffle.
    static constexpr std::array<int, 4> SurfaceRows = {sfFloor, sfCeiling, sfLeftWall, sfRightWall};

    explicit TCabSetupForm(TSchem& schem, QWidget* parent = nullptr);

    /// Every control from the design (driver list refilled, selection kept); fires nothing.
    void LoadFromDesign();
    /// Selects driver `driverIndex` (its "S" entry) and shows its values; an index outside the
    /// driver list selects " --- ".
    void PreselectDriver(int driverIndex);
    /// The selected driver, or nullptr (" --- " or a driver no longer in the design).
    TDriver* SelectedDriver() const;
    /// Index of the selected driver in the design, -1 for none.
    int SelectedDriverIndex() const;

    /// Filled by start-up: redraws the orientation picture; shows the orientation window; opens
    /// the driver dialog on a driver and starts its FRD load.
    std::function<void()> RedrawScene;
    std::function<void()> ShowScene;
    std::function<void(int driverIndex)> LoadDriverFrd;

    QAction* miShowScene;
    QAction* miNote;
    QComboBox* cbDriver;
    TEditRealSpin* ersDriverX;
    TEditRealSpin* ersDriverY;
    TEditRealSpin* ersDiameter;
    QGroupBox* rgOffAxis;
    QRadioButton* rbPiston;
    QRadioButton* rbFrdSet;
    QPushButton* btnLoadFrdSet;
    /// Shown disabled, without effect.
    TEditRealSpin* ersDepthBehind;
    TEditRealSpin* ersTiltH;
    TEditRealSpin* ersTiltV;

    QTabWidget* pcPages;
    // Target Position
    TEditRealSpin* ersTargetX;
    TEditRealSpin* ersTargetY;
    TEditRealSpin* ersWallBehind;
    TEditRealSpin* ersMicDistance;
    QCheckBox* cbLockDelay;
    // Cabinet
    TEditRealSpin* ersBaffleHeight;
    TEditRealSpin* ersWidthTop;
    TEditRealSpin* ersWidthBottom;
    TEditRealSpin* ersBackSlant;
    TEditRealSpin* ersCabinetDepth;
    TEditRealSpin* ersToeIn;
    QCheckBox* cbShowCabinet;
    QLabel* stCabinetNote;
    // Boundaries
    QCheckBox* cbFloor;
    TEditRealSpin* ersFloorDist;
    QCheckBox* cbCeiling;
    TEditRealSpin* ersCeilingHeight;
    QCheckBox* cbLeftWall;
    TEditRealSpin* ersLeftWall;
    QCheckBox* cbRightWall;
    TEditRealSpin* ersRightWall;
    std::array<QLabel*, 4> stSurface{};
    std::array<QPushButton*, 4> btnSurface{};
    QCheckBox* cbSuppressDirect;
    QCheckBox* cbSuppressReflections;

protected:
    /// On activation the driver list is refilled: drivers may have been placed or deleted.
    bool event(QEvent* event) override;

private:
    enum class Effect { Response, PictureOnly };

    TEditRealSpin* createSpinner(const QString& units, double lo, double hi, Effect effect,
                                 bool wholeDegrees = false);
    QCheckBox* createCheckBox(const QString& caption, Effect effect);
    QWidget* createTargetPage();
    QWidget* createCabinetPage();
    QWidget* createBoundariesPage();
    void buildLayout();

    /// Refills the drop-down with " --- " and "S" + RefDes of every driver, selecting
    /// `selected` when it is still in the design.
    void FillDriverList(const TDriver* selected);
    /// Driver controls from the selected driver; visible only while one is selected.
    void ShowDriverValues();
    void ShowSurfaceName(int row);
    /// Copies every value into the design's geometry state and the selected driver.
    void StoreValues();
    void ValueChanged(Effect effect);
    void cbDriverChange();
    void btnSurfaceClick(int row);

    TSchem& schem_;
    /// Captions and controls of the driver values, visible only while a driver is selected.
    std::vector<QWidget*> driverRows_;
    const TDriver* selected_ = nullptr;
    bool loading_ = false;
};

} // namespace vorn
