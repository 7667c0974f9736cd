/*
 * Builds the geometry window from spinners and check boxes, each tagged at creation with whether
 * it reaches the response or only the picture. Every change goes through ValueChanged, which
 * copies all controls into the design with StoreValues. LoadFromDesign and FillDriverList set the
 * controls under the loading_ flag, so their own change signals write nothing back. The selected
 * driver is held as a pointer and looked up again in Drivers on each use, and the driver list is
 * refilled whenever the window is activated. Loading or cancelling a boundary's surface file
 * always ends in a recalculation.
 */
#include "CabSetup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "controls/EditRealSpin.h"
#include "controls/ModalRunner.h"
#include "editor/Schem.h"
#include "editor/SchemPrompts.h"
#include "engine/SpinnerLimits.h"
#include "geometry/OffAxis.h"
#include "geometry/SurfaceResponse.h"
#include "model/Design.h"

namespace vorn {

namespace {

// Half-inch step for every length spinner. Degree spinners step by whole units instead.
constexpr double LengthStep = 0.5;

QLabel* Caption(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

/// Adds "caption  spinner" as the next row of `grid`; returns the caption.
QWidget* AddRow(QGridLayout* grid, QWidget* caption, QWidget* control) {
    // rowCount gives the next free row, so successive calls stack rows in call order.
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(control, row, 1);
    return caption;
}

/// Keeps the rows of `grid` at the top of their page.
void EndPage(QGridLayout* grid) {
    // An expanding spacer below the last row takes up the page's spare height.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                  grid->rowCount(), 0);
}

} // namespace

TCabSetupForm::TCabSetupForm(TSchem& schem, QWidget* parent)
    : QWidget(parent, Qt::Tool), schem_(schem) {
    setWindowTitle(QStringLiteral("Geometry setup"));
    cbDriver = new QComboBox(this);
    // Index changes made while the list is being filled under loading_ are ignored, so a refill
    // never counts as the user picking a driver.
    connect(cbDriver, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_)
            cbDriverChange();
    });
    ersDriverX = createSpinner(QStringLiteral("inches"), -500, 500, Effect::PictureOnly);
    ersDriverY = createSpinner(QStringLiteral("inches"), -500, 500, Effect::PictureOnly);
    ersDiameter = createSpinner(QStringLiteral("inches"), 0.25, 50, Effect::Response);
    rgOffAxis = new QGroupBox(QStringLiteral("Base off-axis curves on:"), this);
    rbPiston = new QRadioButton(QStringLiteral("Piston diameter"), rgOffAxis);
    rbFrdSet = new QRadioButton(QStringLiteral("FRD file set"), rgOffAxis);
    rbPiston->setChecked(true);
    auto* choice = new QButtonGroup(rgOffAxis);
    choice->addButton(rbPiston, 0);
    choice->addButton(rbFrdSet, 1);
    // Either radio button counts as a response change. StoreValues records the choice only when
    // the driver's off-axis set has off-axis data.
    connect(choice, &QButtonGroup::idClicked, this, [this] { ValueChanged(Effect::Response); });
    btnLoadFrdSet = new QPushButton(QStringLiteral("load FRD..."), this);
    btnLoadFrdSet->setToolTip(QStringLiteral("Opens the driver dialog to load its FRD file"));
    connect(btnLoadFrdSet, &QPushButton::clicked, this, [this] {
        const int index = SelectedDriverIndex();
        // Does nothing when no driver is selected or LoadDriverFrd was never set.
        if (index >= 0 && LoadDriverFrd)
            LoadDriverFrd(index);
    });
    ersDepthBehind = createSpinner(QStringLiteral("inches"), -60, 60, Effect::PictureOnly);
    ersTiltH = createSpinner(QStringLiteral("deg"), -75, 75, Effect::PictureOnly, true);
    ersTiltV = createSpinner(QStringLiteral("deg"), -75, 75, Effect::PictureOnly, true);
    // These three spinners sit in the driver rows but stay disabled. LoadFromDesign never fills
    // them and StoreValues never reads them.
    for (TEditRealSpin* s : {ersDepthBehind, ersTiltH, ersTiltV})
        s->setEnabled(false);

    pcPages = new QTabWidget(this);
    pcPages->addTab(createTargetPage(), QStringLiteral("Target Position"));
    pcPages->addTab(createCabinetPage(), QStringLiteral("Cabinet"));
    pcPages->addTab(createBoundariesPage(), QStringLiteral("Boundaries"));
    buildLayout();
    // Loading comes last because every control and driverRows_ must exist before ShowDriverValues
    // touches them.
    LoadFromDesign();
}

TEditRealSpin* TCabSetupForm::createSpinner(const QString& units, double lo, double hi,
                                            Effect effect, bool wholeDegrees) {
    auto* s = new TEditRealSpin(this);
    s->SetMinValue(lo);
    s->SetMaxValue(hi);
    s->SetEngUnits(false);
    s->SetUnits(units);
    s->SetShowUnits(true);
    // Degree spinners step and accept whole numbers only. LoadFromDesign rounds the stored angles
    // to match.
    if (wholeDegrees) {
        s->SetStepMode(smIntRound);
        s->SetCardInc(1);
        s->SetIntOnly(true);
    } else {
        s->SetStepMode(smReal);
        s->SetRealInc(LengthStep);
    }
    // Starts at zero when the range holds it, else at the nearer limit; for example, a range of
    // 2..500 starts at 2.
    s->SetRealValue(std::clamp(0.0, lo, hi));
    s->setMinimumWidth(120);
    s->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The effect is captured per spinner, so one handler serves them all and ValueChanged decides
    // whether to recalculate or only redraw.
    connect(s, &TEditRealSpin::OnValChange, this,
            [this, effect](TEditRealSpin*, double) { ValueChanged(effect); });
    return s;
}

QCheckBox* TCabSetupForm::createCheckBox(const QString& caption, Effect effect) {
    auto* c = new QCheckBox(caption, this);
    // clicked, unlike toggled, is not emitted by setChecked, so checks set while loading fire
    // nothing.
    connect(c, &QCheckBox::clicked, this, [this, effect] { ValueChanged(effect); });
    return c;
}

QWidget* TCabSetupForm::createTargetPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    ersTargetX = createSpinner(QStringLiteral("inches"), -400, 400, Effect::PictureOnly);
    ersTargetY = createSpinner(QStringLiteral("inches"), -400, 400, Effect::PictureOnly);
    ersWallBehind = createSpinner(QStringLiteral("inches"), 2, 500, Effect::PictureOnly);
    ersMicDistance = createSpinner(QStringLiteral("inches"), 3, 10000, Effect::Response);
    cbLockDelay = createCheckBox(QStringLiteral("lock delay"), Effect::Response);
    cbLockDelay->setToolTip(QStringLiteral("Keeps phase delay constant with distance"));
    AddRow(grid, Caption(QStringLiteral("target horizontal offset"), page), ersTargetX);
    AddRow(grid, Caption(QStringLiteral("target vertical offset"), page), ersTargetY);
    AddRow(grid, Caption(QStringLiteral("target distance from back wall"), page), ersWallBehind);
    AddRow(grid, Caption(QStringLiteral("microphone to target"), page), ersMicDistance);
    // The check box goes under the spinner column on a row of its own.
    grid->addWidget(cbLockDelay, grid->rowCount(), 1);
    EndPage(grid);
    return page;
}

QWidget* TCabSetupForm::createCabinetPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    ersBaffleHeight = createSpinner(QStringLiteral("inches"), 3, 1000, Effect::PictureOnly);
    ersWidthTop = createSpinner(QStringLiteral("inches"), 3, 200, Effect::PictureOnly);
    ersWidthBottom = createSpinner(QStringLiteral("inches"), 3, 200, Effect::PictureOnly);
    ersBackSlant = createSpinner(QStringLiteral("deg"), -60, 60, Effect::PictureOnly, true);
    ersCabinetDepth = createSpinner(QStringLiteral("inches"), 1, 50, Effect::PictureOnly);
    ersToeIn = createSpinner(QStringLiteral("deg"), -60, 60, Effect::PictureOnly, true);
    ersToeIn->setEnabled(false);
    cbShowCabinet = createCheckBox(QStringLiteral("show cabinet"), Effect::PictureOnly);
    stCabinetNote = new QLabel(QStringLiteral("*parameters marked with * are for the graphic only "
                                              "at this time (no effect on response)"),
                               page);
    stCabinetNote->setWordWrap(true);
    AddRow(grid, Caption(QStringLiteral("*baffle height"), page), ersBaffleHeight);
    AddRow(grid, Caption(QStringLiteral("*baffle width at top"), page), ersWidthTop);
    AddRow(grid, Caption(QStringLiteral("*baffle width at bottom"), page), ersWidthBottom);
    AddRow(grid, Caption(QStringLiteral("baffle back-slant"), page), ersBackSlant);
    AddRow(grid, Caption(QStringLiteral("*cabinet depth at target"), page), ersCabinetDepth);
    AddRow(grid, Caption(QStringLiteral("*baffle toe-in"), page), ersToeIn);
    grid->addWidget(cbShowCabinet, grid->rowCount(), 1);
    grid->addWidget(stCabinetNote, grid->rowCount(), 0, 1, 2);
    EndPage(grid);
    return page;
}

QWidget* TCabSetupForm::createBoundariesPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    cbFloor = createCheckBox(QStringLiteral("enable Floor reflections"), Effect::Response);
    ersFloorDist = createSpinner(QStringLiteral("inches"), 3, 500, Effect::Response);
    cbCeiling = createCheckBox(QStringLiteral("enable Ceiling reflections"), Effect::Response);
    ersCeilingHeight = createSpinner(QStringLiteral("inches"), 24, 500, Effect::Response);
    cbLeftWall = createCheckBox(QStringLiteral("enable Left Wall reflections"), Effect::Response);
    ersLeftWall = createSpinner(QStringLiteral("inches"), 12, 1000, Effect::Response);
    cbRightWall = createCheckBox(QStringLiteral("enable Right Wall reflections"), Effect::Response);
    ersRightWall = createSpinner(QStringLiteral("inches"), 12, 1000, Effect::Response);
    const struct {
        QCheckBox* Enable;
        const char* Caption;
        TEditRealSpin* Distance;
    } rows[4] = {{cbFloor, "Floor distance below target", ersFloorDist},
                 {cbCeiling, "Ceiling height above floor", ersCeilingHeight},
                 {cbLeftWall, "Left Wall from target", ersLeftWall},
                 {cbRightWall, "Right Wall from target", ersRightWall}};
    // Row r pairs with SurfaceRows[r], so this table's order (floor, ceiling, left wall, right
    // wall) has to match that array.
    for (int r = 0; r < 4; ++r) {
        stSurface[size_t(r)] = new QLabel(QString::fromLatin1(NoSurfaceText), page);
        btnSurface[size_t(r)] = new QPushButton(QStringLiteral("load"), page);
        btnSurface[size_t(r)]->setToolTip(QStringLiteral("Load a surface response file"));
        connect(btnSurface[size_t(r)], &QPushButton::clicked, this,
                [this, r] { btnSurfaceClick(r); });
        const int row = grid->rowCount();
        // Each boundary takes three grid rows: the check box spanning all columns, the caption
        // with its distance spinner, then the file name with its load button.
        grid->addWidget(rows[r].Enable, row, 0, 1, 3);
        grid->addWidget(Caption(QString::fromLatin1(rows[r].Caption), page), row + 1, 0);
        grid->addWidget(rows[r].Distance, row + 1, 1, 1, 2);
        grid->addWidget(stSurface[size_t(r)], row + 2, 0, 1, 2);
        grid->addWidget(btnSurface[size_t(r)], row + 2, 2);
    }
    cbSuppressDirect = createCheckBox(QStringLiteral("Suppress Direct Response"), Effect::Response);
    cbSuppressReflections =
        createCheckBox(QStringLiteral("Suppress Reflections"), Effect::Response);
    const int row = grid->rowCount();
    grid->addWidget(cbSuppressDirect, row, 0);
    grid->addWidget(cbSuppressReflections, row, 1, 1, 2);
    EndPage(grid);
    return page;
}

void TCabSetupForm::buildLayout() {
    auto* menu = new QMenuBar(this);
    miShowScene = menu->addAction(QStringLiteral("Show scene"));
    // ShowScene is optional; when it is unset the menu item does nothing.
    connect(miShowScene, &QAction::triggered, this, [this] {
        if (ShowScene)
            ShowScene();
    });
    miNote = menu->addAction(QStringLiteral("Note!"));

    auto* top = new QGridLayout;
    AddRow(top, Caption(QStringLiteral("Driver REFDES"), this), cbDriver);
    const struct {
        const char* Text;
        TEditRealSpin* Spin;
    } rows[] = {
        {"Driver center X pos.", ersDriverX}, {"Driver center Y pos.", ersDriverY},
        {"Driver diameter", ersDiameter},     {"*location behind \"baffle\"", ersDepthBehind},
        {"*Horizontal tilt", ersTiltH},       {"*Vertical tilt", ersTiltV}};
    // Both caption and spinner go into driverRows_, so ShowDriverValues hides whole rows at once.
    for (const auto& r : rows) {
        driverRows_.push_back(AddRow(top, Caption(QString::fromLatin1(r.Text), this), r.Spin));
        driverRows_.push_back(r.Spin);
    }
    driverRows_.push_back(rgOffAxis);
    driverRows_.push_back(btnLoadFrdSet);
    auto* choice = new QVBoxLayout(rgOffAxis);
    choice->addWidget(rbPiston);
    choice->addWidget(rbFrdSet);
    auto* offAxis = new QHBoxLayout;
    offAxis->addWidget(rgOffAxis);
    offAxis->addWidget(btnLoadFrdSet, 0, Qt::AlignBottom);
    top->addLayout(offAxis, top->rowCount(), 0, 1, 2);

    auto* all = new QVBoxLayout(this);
    all->setMenuBar(menu);
    all->addLayout(top);
    all->addWidget(pcPages, 1);
}

// ---------------------------------------------------------------------------------------------
// Loading

void TCabSetupForm::LoadFromDesign() {
    const Design& d = schem_.design();
    const TBaffle& b = d.Baffle;
    const TGeometryState& g = d.Geometry;
    // loading_ stops ValueChanged from storing anything while the controls are being set one by
    // one.
    loading_ = true;
    ShowLimited(ersTargetX, g.TargetX);
    ShowLimited(ersTargetY, g.TargetY);
    ShowLimited(ersWallBehind, b.WallBehind);
    ShowLimited(ersMicDistance, g.MicDistance);
    cbLockDelay->setChecked(b.LockDelay);
    ShowLimited(ersBaffleHeight, b.Height);
    ShowLimited(ersWidthTop, b.WidthTop);
    ShowLimited(ersWidthBottom, b.WidthBottom);
    // Angles are rounded to whole degrees to fit their integer-only spinners.
    ShowLimited(ersBackSlant, std::round(b.BackSlant));
    ShowLimited(ersCabinetDepth, b.CabinetDepth);
    ShowLimited(ersToeIn, std::round(b.ToeIn));
    cbFloor->setChecked(b.FloorOn);
    ShowLimited(ersFloorDist, g.FloorDistance);
    cbCeiling->setChecked(b.CeilingOn);
    ShowLimited(ersCeilingHeight, b.CeilingHeight);
    cbLeftWall->setChecked(b.LeftWallOn);
    ShowLimited(ersLeftWall, b.LeftWallDist);
    cbRightWall->setChecked(b.RightWallOn);
    ShowLimited(ersRightWall, b.RightWallDist);
    cbSuppressDirect->setChecked(g.SuppressDirect);
    cbSuppressReflections->setChecked(g.SuppressReflections);
    for (int r = 0; r < 4; ++r)
        ShowSurfaceName(r);
    loading_ = false;
    // SelectedDriver is read before the refill, so the current choice survives it. This call comes
    // after loading_ is cleared because FillDriverList sets and clears the flag itself.
    FillDriverList(SelectedDriver());
}

void TCabSetupForm::FillDriverList(const TDriver* selected) {
    const Design& d = schem_.design();
    loading_ = true;
    // Clearing and adding items changes the current index, which cbDriverChange would otherwise
    // act on.
    cbDriver->clear();
    cbDriver->addItem(QStringLiteral(" --- "));
    // Entry 0 is " --- ", so driver i sits at entry i + 1; for example, Drivers[2] is entry 3. A
    // selected driver no longer in Drivers leaves entry 0 chosen.
    int current = 0;
    for (size_t i = 0; i < d.Drivers.size(); ++i) {
        cbDriver->addItem(QStringLiteral("S%1").arg(d.Drivers[i]->RefDes));
        if (d.Drivers[i].get() == selected)
            current = static_cast<int>(i) + 1;
    }
    cbDriver->setCurrentIndex(current);
    // selected_ is taken again from the chosen entry, so it becomes nullptr when the old driver is
    // gone.
    selected_ = current > 0 ? d.Drivers[size_t(current - 1)].get() : nullptr;
    loading_ = false;
    ShowDriverValues();
}

bool TCabSetupForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        FillDriverList(SelectedDriver());
    return QWidget::event(event);
}

void TCabSetupForm::PreselectDriver(int driverIndex) {
    const Design& d = schem_.design();
    const bool valid = driverIndex >= 0 && static_cast<size_t>(driverIndex) < d.Drivers.size();
    FillDriverList(valid ? d.Drivers[size_t(driverIndex)].get() : nullptr);
}

int TCabSetupForm::SelectedDriverIndex() const {
    if (!selected_)
        return -1;
    const Design& d = schem_.design();
    // Searching by pointer means a driver deleted from the design no longer matches. A stale
    // selected_ then reads as none and is never dereferenced.
    for (size_t i = 0; i < d.Drivers.size(); ++i)
        if (d.Drivers[i].get() == selected_)
            return static_cast<int>(i);
    return -1;
}

TDriver* TCabSetupForm::SelectedDriver() const {
    const int i = SelectedDriverIndex();
    return i < 0 ? nullptr : schem_.design().Drivers[size_t(i)].get();
}

void TCabSetupForm::ShowDriverValues() {
    const TDriver* drv = SelectedDriver();
    const bool shown = drv != nullptr;
    for (QWidget* w : driverRows_)
        w->setVisible(shown);
    if (!drv)
        return;
    ShowLimited(ersDriverX, drv->OffsetX);
    ShowLimited(ersDriverY, drv->OffsetY);
    ShowLimited(ersDiameter, drv->Diameter);
    // The off-axis choice is enabled only when the driver's set has off-axis data. Without that
    // data Piston is forced, matching what StoreValues would store.
    const bool hasSet = OffAxisSetHasOffAxis(drv->OffAxisIndex);
    rgOffAxis->setEnabled(hasSet);
    (hasSet && drv->OffAxisFromFile ? rbFrdSet : rbPiston)->setChecked(true);
}

void TCabSetupForm::ShowSurfaceName(int row) {
    // The row maps through SurfaceRows to TBaffle's surface index; for example, row 2 reads the
    // left wall's ReflFile.
    const std::string& file = schem_.design().Baffle.ReflFile[size_t(SurfaceRows[size_t(row)])];
    QLabel* label = stSurface[size_t(row)];
    if (file.empty()) {
        label->setText(QString::fromLatin1(NoSurfaceText));
        label->setToolTip(QString());
    } else {
        // The label shows only the file name, and the full path goes into the tooltip.
        label->setText(QFileInfo(QString::fromStdString(file)).fileName());
        label->setToolTip(QString::fromStdString(file));
    }
}

// ---------------------------------------------------------------------------------------------
// Changes

void TCabSetupForm::StoreValues() {
    Design& d = schem_.design();
    TBaffle& b = d.Baffle;
    TGeometryState& g = d.Geometry;
    g.TargetX = LimitedValue(ersTargetX);
    g.TargetY = LimitedValue(ersTargetY);
    b.WallBehind = LimitedValue(ersWallBehind);
    g.MicDistance = LimitedValue(ersMicDistance);
    b.LockDelay = cbLockDelay->isChecked();
    b.Height = LimitedValue(ersBaffleHeight);
    b.WidthTop = LimitedValue(ersWidthTop);
    b.WidthBottom = LimitedValue(ersWidthBottom);
    b.BackSlant = LimitedValue(ersBackSlant);
    b.CabinetDepth = LimitedValue(ersCabinetDepth);
    // The toe-in control is disabled: the stored value stays as the design file gave it.
    b.FloorOn = cbFloor->isChecked();
    g.FloorDistance = LimitedValue(ersFloorDist);
    b.CeilingOn = cbCeiling->isChecked();
    b.CeilingHeight = LimitedValue(ersCeilingHeight);
    b.LeftWallOn = cbLeftWall->isChecked();
    b.LeftWallDist = LimitedValue(ersLeftWall);
    b.RightWallOn = cbRightWall->isChecked();
    b.RightWallDist = LimitedValue(ersRightWall);
    g.SuppressDirect = cbSuppressDirect->isChecked();
    g.SuppressReflections = cbSuppressReflections->isChecked();
    // Driver values are written only while a driver is selected. With " --- " chosen, no driver is
    // touched.
    if (TDriver* drv = SelectedDriver()) {
        drv->OffsetX = LimitedValue(ersDriverX);
        drv->OffsetY = LimitedValue(ersDriverY);
        drv->Diameter = LimitedValue(ersDiameter);
        // The radio choice counts only when the set has off-axis data, so the disabled group can't
        // turn OffAxisFromFile on.
        drv->OffAxisFromFile = OffAxisSetHasOffAxis(drv->OffAxisIndex) && rbFrdSet->isChecked();
    }
}

void TCabSetupForm::ValueChanged(Effect effect) {
    if (loading_)
        return;
    StoreValues();
    Design& d = schem_.design();
    // Every change marks the design modified, whether or not a recalculation follows.
    d.Modified = true;
    if (effect == Effect::Response) {
        // GeoDirty is set before Recalculate so the recalculation sees the geometry flagged as
        // changed.
        d.GeoDirty = true;
        schem_.Recalculate();
    } else if (RedrawScene) {
        // Drawn only: the responses cannot change, so nothing is recalculated.
        RedrawScene();
    }
}

void TCabSetupForm::cbDriverChange() {
    const int i = cbDriver->currentIndex();
    const Design& d = schem_.design();
    // Entry 0 and any index past the end of Drivers give no driver; otherwise entry i maps to
    // Drivers[i - 1].
    selected_ = i > 0 && static_cast<size_t>(i) <= d.Drivers.size() ? d.Drivers[size_t(i - 1)].get()
                                                                    : nullptr;
    ShowDriverValues();
}

void TCabSetupForm::btnSurfaceClick(int row) {
    const int surface = SurfaceRows[size_t(row)];
    QFileDialog dialog(this, QString::fromLatin1(SurfaceDialogTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("frd"));
    dialog.setNameFilter(QString::fromLatin1(SurfaceDialogFilter));
    // Clearing QDir::CaseSensitive makes the *.frd filter match without regard to case.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    // The dialog starts in the boundary-file folder only when a support folder is set. Otherwise
    // it keeps its default directory.
    if (!schem_.SupportDir().isEmpty())
        dialog.setDirectory(schem_.SupportDir() + QString::fromLatin1(SurfaceFolder));
    QString path;
    if (CurrentModalRunner().ExecDialog(dialog) == QDialog::Accepted &&
        !dialog.selectedFiles().isEmpty())
        path = dialog.selectedFiles().first();
    Design& d = schem_.design();
    // Cancelling, or accepting with no file, clears the boundary's surface response rather than
    // keeping the old one.
    if (path.isEmpty()) {
        ClearSurfaceResponse(d.Baffle, surface);
    } else {
        // Load problems are reported in message boxes through the sink. The file is read against
        // the design's frequency grid, and the name is refreshed and the response recalculated
        // either way.
        MessageBoxSink sink(this);
        LoadSurfaceResponse(d.Baffle, surface, path.toStdString(), d.FreqGrid, sink);
    }
    ShowSurfaceName(row);
    d.Modified = true;
    d.GeoDirty = true;
    schem_.Recalculate();
}

} // namespace vorn
