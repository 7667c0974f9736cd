// The geometry windows on the main window with the engine, the graphs and the driver dialog
// installed, driven through their real controls.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "app/GeometryServices.h"
#include "app/OptionsForm.h"
#include "app/TuningServices.h"
#include "controls/EditRealSpin.h"
#include "dsp/EditDrv.h"
#include "editor/SchemFileCommands.h"
#include "geometry/CabSetup.h"
#include "geometry/GeoGUI.h"
#include "gui/dsp/DriverDialogFixture.h"
#include "gui/graphs/GraphFixture.h"

namespace vorn::test {
namespace {

// Tests run on the main window with the engine and graphs installed. Every recalculation is
// counted, the three-way design is opened with its geometry model on, and each test starts only
// after the throttled stage has rerun.
class GeometryWindowsTest : public GraphFixture {
protected:
    GeometryWindowsTest() {
        // The driver dialog is installed first, because the geometry windows take it as an
        // argument.
        driverForm = InstallTuningDialogs(*schem);
        win = InstallGeometryWindows(*schem, *driverForm);
        // Count the engine runs behind every recalculation.
        auto engine = schem->Services().Recalculate;
        schem->Services().Recalculate =
            [this, engine](Design& d, std::vector<CurveRequest*>& curves, MessageSink& s) {
                ++recalcs;
                return engine(d, curves, s);
            };
        OpenThreeWay();
        // The model is switched on before the setup is opened, so the setup meets a design that
        // uses geometry.
        D().UseGeoModel = true;
        schem->Services().OpenGeometrySetup();
        Settle();
        // Waiting here means no test begins while a throttled rerun from opening is still pending.
        WaitIdle();
    }
    // The timer is stopped so that no pending run fires while the fixture is being taken apart.
    ~GeometryWindowsTest() override { win.Geo->ThrottleTimer.stop(); }

    TCabSetupForm& Cab() { return *win.Setup; }
    TGeoForm& Geo() { return *win.Geo; }
    /// Until the throttle timer has rerun the stage.
    void WaitIdle() {
        // EXPECT rather than ASSERT, so a timeout is reported and the test goes on.
        EXPECT_TRUE(WaitFor([&] { return !Geo().ThrottleTimer.isActive() && !D().GeoDirty; }));
    }
    /// The first SPL graph's first curve.
    std::vector<Point> SplCurve() { return Graph(0).SeriesDefs.at(0)->ShownMag; }
    // Returned by value, so callers hold a snapshot that later changes to the design leave alone.
    cpxArray Output(size_t driver) { return D().Drivers.at(driver)->GeoOutput; }

    TEditDrvForm* driverForm = nullptr;
    GeometryWindows win;
    int recalcs = 0;
};

/// Types `text` into a spinner's edit and commits it, as Enter does.
void Type(TEditRealSpin* spin, const QString& text) {
    // Selecting first makes the typed text replace the current value instead of adding to it.
    spin->Edit()->selectAll();
    QTest::keyClicks(spin->Edit(), text);
    spin->CommitText();
}

// Points are compared exactly, with no tolerance, so any change at all counts as different.
bool SameCurve(const std::vector<Point>& a, const std::vector<Point>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].X != b[i].X || a[i].Y != b[i].Y)
            return false;
    return true;
}

bool SameOutput(const cpxArray& a, const cpxArray& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].re != b[i].re || a[i].im != b[i].im)
            return false;
    return true;
}

// Response-changing spinners write the design, set Modified and recalculate. The check boxes set
// their flags, and the setup window sits at the same height as the geometry window, to its right.
TEST_F(GeometryWindowsTest, ResponseValuesReachTheDesignAndTheGraphsFollow) {
    ASSERT_TRUE(Geo().isVisible());
    ASSERT_TRUE(Cab().isVisible());
    EXPECT_EQ(Cab().pos().y(), Geo().frameGeometry().top());
    EXPECT_GT(Cab().pos().x(), Geo().frameGeometry().left());
    // The second driver is selected, so diameter edits must go to Drivers[1] only.
    Cab().PreselectDriver(1);
    const double firstDiameter = D().Drivers[0]->Diameter;
    struct Case {
        TEditRealSpin* Spin;
        std::function<double()> Stored;
    };
    const Case cases[] = {
        {Cab().ersDiameter, [&] { return D().Drivers[1]->Diameter; }},
        {Cab().ersMicDistance, [&] { return D().Geometry.MicDistance; }},
        {Cab().ersFloorDist, [&] { return D().Geometry.FloorDistance; }},
        {Cab().ersCeilingHeight, [&] { return D().Baffle.CeilingHeight; }},
        {Cab().ersLeftWall, [&] { return D().Baffle.LeftWallDist; }},
        {Cab().ersRightWall, [&] { return D().Baffle.RightWallDist; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Spin->objectName().toStdString() + " " +
                     std::to_string(c.Spin->RealValue()));
        // For each row, the stored value must change and must equal what the spinner shows.
        const double old = c.Stored();
        const int before = recalcs;
        // Modified is cleared before every row, so each row proves on its own that it sets the
        // flag.
        D().Modified = false;
        c.Spin->Step(1);
        EXPECT_NE(c.Stored(), old);
        EXPECT_EQ(c.Stored(), c.Spin->RealValue());
        EXPECT_GT(recalcs, before);
        EXPECT_TRUE(D().Modified);
        // Waiting between rows keeps one row's throttled rerun from being counted in the next.
        WaitIdle();
    }
    // The diameter went into the selected driver only.
    EXPECT_EQ(D().Drivers[0]->Diameter, firstDiameter);

    // With "lock delay" the microphone distance turns every driver's phase.
    const cpxArray out = Output(0);
    Cab().ersMicDistance->Step(1);
    WaitIdle();
    EXPECT_FALSE(SameOutput(out, Output(0)));
    // One click turns LockDelay off, so it was on for the microphone step above.
    Cab().cbLockDelay->click();
    EXPECT_FALSE(D().Baffle.LockDelay);
    WaitIdle();

    // Suppressing the direct sound silences every driver, and the graph follows.
    const std::vector<Point> spl = SplCurve();
    ASSERT_FALSE(spl.empty());
    Cab().cbSuppressDirect->click();
    WaitIdle();
    EXPECT_FALSE(SameCurve(spl, SplCurve()));
    EXPECT_TRUE(D().Geometry.SuppressDirect);
    // Every driver's geometry output is exactly zero, not merely changed.
    for (const auto& drv : D().Drivers)
        for (const Cpx& v : drv->GeoOutput)
            ASSERT_TRUE(v.re == 0 && v.im == 0);
    // One click on each box turns them all on, so each one started off.
    for (QCheckBox* box : {Cab().cbFloor, Cab().cbCeiling, Cab().cbLeftWall, Cab().cbRightWall,
                           Cab().cbSuppressReflections})
        box->click();
    WaitIdle();
    EXPECT_TRUE(D().Baffle.FloorOn && D().Baffle.CeilingOn && D().Baffle.LeftWallOn &&
                D().Baffle.RightWallOn && D().Geometry.SuppressReflections);
}

// Driver offsets, the target and the cabinet shape are drawn only. They mark the design modified
// but leave the recalculation count, driver 0's output and the SPL curve unchanged.
TEST_F(GeometryWindowsTest, DrawnOnlyValuesChangeThePictureWithoutRecalculating) {
    Cab().PreselectDriver(0);
    const std::vector<Point> spl = SplCurve();
    const cpxArray out = Output(0);
    struct Case {
        TEditRealSpin* Spin;
        std::function<double()> Stored;
    };
    const Case cases[] = {
        {Cab().ersDriverX, [&] { return D().Drivers[0]->OffsetX; }},
        {Cab().ersDriverY, [&] { return D().Drivers[0]->OffsetY; }},
        {Cab().ersTargetX, [&] { return D().Geometry.TargetX; }},
        {Cab().ersTargetY, [&] { return D().Geometry.TargetY; }},
        {Cab().ersBaffleHeight, [&] { return D().Baffle.Height; }},
        {Cab().ersWidthTop, [&] { return D().Baffle.WidthTop; }},
        {Cab().ersWidthBottom, [&] { return D().Baffle.WidthBottom; }},
        {Cab().ersBackSlant, [&] { return D().Baffle.BackSlant; }},
        {Cab().ersCabinetDepth, [&] { return D().Baffle.CabinetDepth; }},
        {Cab().ersWallBehind, [&] { return D().Baffle.WallBehind; }},
    };
    // Taken once before the loop and checked after it, so no step in the table may recalculate.
    const int before = recalcs;
    for (const Case& c : cases) {
        const double old = c.Stored();
        D().Modified = false;
        c.Spin->Step(1);
        EXPECT_NE(c.Stored(), old);
        EXPECT_EQ(c.Stored(), c.Spin->RealValue());
        EXPECT_TRUE(D().Modified);
    }
    // The wall behind the target is drawn: the picture follows at once.
    const QImage picture = Geo().Picture();
    // Two steps down after the table's step up change the picture at once, without a rerun.
    Cab().ersWallBehind->Step(-1);
    Cab().ersWallBehind->Step(-1);
    EXPECT_NE(Geo().Picture(), picture);
    Cab().cbShowCabinet->click();
    EXPECT_EQ(recalcs, before);
    EXPECT_TRUE(SameOutput(out, Output(0)));
    EXPECT_TRUE(SameCurve(spl, SplCurve()));
    // Slant, toe-in and tilts step in whole degrees; the toe-in and the tilts are inactive.
    EXPECT_TRUE(Cab().ersBackSlant->IntOnly());
    // The depth behind is disabled too, along with the toe-in and the tilts.
    for (TEditRealSpin* s : {Cab().ersToeIn, Cab().ersTiltH, Cab().ersTiltV, Cab().ersDepthBehind})
        EXPECT_FALSE(s->isEnabled());
}

// Each spinner's range is checked. A step past either end, or a typed 99999, leaves the stored
// value at the limit. Design values outside a range are shown clamped, and the next change writes
// them back clamped.
TEST_F(GeometryWindowsTest, SpinnersKeepTheirLimitsWhateverTheDesignOrTheUserGives) {
    Cab().PreselectDriver(0);
    struct Case {
        TEditRealSpin* Spin;
        double Lo, Hi;
        std::function<double()> Stored;
    };
    const Case cases[] = {
        {Cab().ersDriverX, -500, 500, [&] { return D().Drivers[0]->OffsetX; }},
        {Cab().ersDriverY, -500, 500, [&] { return D().Drivers[0]->OffsetY; }},
        {Cab().ersDiameter, 0.25, 50, [&] { return D().Drivers[0]->Diameter; }},
        {Cab().ersTargetX, -400, 400, [&] { return D().Geometry.TargetX; }},
        {Cab().ersTargetY, -400, 400, [&] { return D().Geometry.TargetY; }},
        {Cab().ersWallBehind, 2, 500, [&] { return D().Baffle.WallBehind; }},
        {Cab().ersMicDistance, 3, 10000, [&] { return D().Geometry.MicDistance; }},
        {Cab().ersBaffleHeight, 3, 1000, [&] { return D().Baffle.Height; }},
        {Cab().ersWidthTop, 3, 200, [&] { return D().Baffle.WidthTop; }},
        {Cab().ersWidthBottom, 3, 200, [&] { return D().Baffle.WidthBottom; }},
        {Cab().ersBackSlant, -60, 60, [&] { return D().Baffle.BackSlant; }},
        {Cab().ersCabinetDepth, 1, 50, [&] { return D().Baffle.CabinetDepth; }},
        {Cab().ersFloorDist, 3, 500, [&] { return D().Geometry.FloorDistance; }},
        {Cab().ersCeilingHeight, 24, 500, [&] { return D().Baffle.CeilingHeight; }},
        {Cab().ersLeftWall, 12, 1000, [&] { return D().Baffle.LeftWallDist; }},
        {Cab().ersRightWall, 12, 1000, [&] { return D().Baffle.RightWallDist; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Lo << ".." << c.Hi);
        EXPECT_EQ(c.Spin->MinValue(), c.Lo);
        EXPECT_EQ(c.Spin->MaxValue(), c.Hi);
        c.Spin->ToHighest();
        c.Spin->Step(1);
        EXPECT_EQ(c.Stored(), c.Hi);
        // Whether 99999 is refused or clamped, the stored value stays at the top limit.
        Type(c.Spin, QStringLiteral("99999"));
        EXPECT_EQ(c.Stored(), c.Hi);
        c.Spin->ToLowest();
        c.Spin->Step(-1);
        EXPECT_EQ(c.Stored(), c.Lo);
    }
    WaitIdle();
    // Values beyond the limits in the design are shown limited, and a change writes limited
    // values back.
    D().Baffle.Height = 5000;
    D().Geometry.MicDistance = 1;
    D().Drivers[0]->Diameter = 0;
    Cab().LoadFromDesign();
    EXPECT_EQ(Cab().ersBaffleHeight->RealValue(), 1000);
    EXPECT_EQ(Cab().ersMicDistance->RealValue(), 3);
    EXPECT_EQ(Cab().ersDiameter->RealValue(), 0.25);
    // An unrelated change is enough to write every clamped value back.
    Cab().cbShowCabinet->click();
    EXPECT_EQ(D().Baffle.Height, 1000);
    EXPECT_EQ(D().Geometry.MicDistance, 3);
    EXPECT_EQ(D().Drivers[0]->Diameter, 0.25);
}

// Both geometry windows are hidden first, so their showing proves that the driver dialog's baffle
// button opens them, preselected on the driver being edited.
TEST_F(GeometryWindowsTest, DriverDialogPreselectsItsDriver) {
    Cab().hide();
    Geo().hide();
    D().Drivers[2]->Diameter = 1.5;
    driverForm->EditDriver(2);
    Settle();
    ASSERT_TRUE(driverForm->bbtnBaffleConfig->isVisible());
    driverForm->bbtnBaffleConfig->click();
    Settle();
    EXPECT_TRUE(Geo().isVisible());
    EXPECT_TRUE(Cab().isVisible());
    QStringList items;
    for (int i = 0; i < Cab().cbDriver->count(); ++i)
        items << Cab().cbDriver->itemText(i);
    // The first item stands for no driver, so a driver's index in the list is its index in Drivers
    // plus one: driver 2 is item S3.
    EXPECT_EQ(items, (QStringList{" --- ", "S1", "S2", "S3"}));
    EXPECT_EQ(Cab().cbDriver->currentText(), "S3");
    EXPECT_EQ(Cab().SelectedDriverIndex(), 2);
    EXPECT_EQ(Cab().ersDiameter->RealValue(), 1.5);
    EXPECT_TRUE(Cab().ersDiameter->isVisible());
    EXPECT_TRUE(Cab().rgOffAxis->isVisible());
    // Without an off-axis set the choice is disabled and stays on the piston.
    EXPECT_FALSE(Cab().rgOffAxis->isEnabled());
    EXPECT_TRUE(Cab().rbPiston->isChecked());
    // " --- " hides the driver controls and changes leave every driver alone.
    Cab().cbDriver->setCurrentIndex(0);
    EXPECT_FALSE(Cab().ersDiameter->isVisible());
    EXPECT_FALSE(Cab().btnLoadFrdSet->isVisible());
    // With no driver selected, a design-wide step leaves driver 2's diameter as it was.
    Cab().ersMicDistance->Step(1);
    EXPECT_EQ(D().Drivers[2]->Diameter, 1.5);
    WaitIdle();
    // A driver placed meanwhile is offered when the dialog is activated again.
    Cab().PreselectDriver(1);
    D().CreateDriver();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&Cab(), &activate);
    EXPECT_EQ(Cab().cbDriver->count(), 5);
    EXPECT_EQ(Cab().cbDriver->currentText(), "S2");
}

TEST_F(GeometryWindowsTest, OffAxisChoiceFollowsTheDriversFrdSet) {
    // Both files are copied from the source tree into a temporary folder, and a failed copy stops
    // the test.
    QTemporaryDir data;
    for (const char* name : {"Woofer165.frd", "Woofer165@30H.frd"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_SOURCE_DIR "/examples/data/") +
                                    QString::fromLatin1(name),
                                data.filePath(QString::fromLatin1(name))));
    Cab().PreselectDriver(0);
    EXPECT_FALSE(Cab().rgOffAxis->isEnabled());
    // The button beside the choice opens the driver dialog on this driver and its FRD load.
    {
        // The runner is scoped to this block: Done() confirms that the scripted file answer was
        // used. The driver dialog stays open afterwards.
        ScriptedModalRunner runner;
        AnswerFileDialog(runner, data.filePath(QStringLiteral("Woofer165.frd")));
        Cab().btnLoadFrdSet->click();
        Settle();
        EXPECT_TRUE(runner.Done());
    }
    EXPECT_TRUE(driverForm->isVisible());
    EXPECT_EQ(driverForm->DriverIndex, 0);
    // A non-negative OffAxisIndex means a set is now attached. The rest of the test depends on it,
    // hence ASSERT.
    ASSERT_GE(D().Drivers[0]->OffAxisIndex, 0);
    // The setup heard of the new set: the choice is offered now.
    EXPECT_TRUE(Cab().rgOffAxis->isEnabled());
    EXPECT_TRUE(Cab().rbPiston->isChecked());
    WaitIdle();

    const int before = recalcs;
    // Picking the FRD set writes the flag and recalculates; picking the piston clears it again.
    Cab().rbFrdSet->click();
    EXPECT_TRUE(D().Drivers[0]->OffAxisFromFile);
    EXPECT_GT(recalcs, before);
    WaitIdle();
    Cab().rbPiston->click();
    EXPECT_FALSE(D().Drivers[0]->OffAxisFromFile);
    WaitIdle();
}

// A small boundary response is written into the support folder, loaded onto the floor surface
// through a scripted file dialog, and then cleared by a cancelled second load.
TEST_F(GeometryWindowsTest, SurfaceFileLoadThenCancelledLoadClearsIt) {
    // mkpath creates the folder only if it is missing, so repeated runs do not fail here.
    QDir(SupportPath()).mkpath(QStringLiteral("BoundaryFiles"));
    const QString file = SupportPath() + QStringLiteral("BoundaryFiles/carpet.frd");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each line holds frequency, magnitude and phase.
        f.write("20 -1 0\n100 -3 0\n500 -4 0\n1000 -6 0\n5000 -8 0\n10000 -10 0\n"
                "20000 -12 0\n");
    }
    ScriptedModalRunner runner;
    FileDialogSeen seen;
    QString folder;
    // The handler records what the dialog offered, then enters just the file name, because the
    // dialog already opens in the file's folder.
    runner.OnNextDialog([&](QDialog& dialog) {
        auto* fd = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(fd, nullptr);
        seen = {fd->windowTitle(), fd->nameFilters(), fd->defaultSuffix(), fd->acceptMode()};
        folder = fd->directory().absolutePath();
        // The dialog opens in the file's own folder: the name goes into its edit.
        auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QFileInfo(file).fileName());
        // The call goes through the QDialog base, whose done is public, and is still dispatched to
        // the file dialog's own override.
        static_cast<QDialog*>(fd)->done(QDialog::Accepted);
    });
    const int before = recalcs;
    D().Modified = false;
    Cab().btnSurface[0]->click();
    Settle();
    EXPECT_EQ(seen.Title, "Select FRD file for this boundary surface");
    EXPECT_EQ(seen.Filters, QStringList{"FRD response files (*.frd)"});
    EXPECT_EQ(QDir(folder), QDir(SupportPath() + QStringLiteral("BoundaryFiles")));
    // The full path is kept, while the label shows only the file name. The response is resampled
    // to one value per grid point.
    EXPECT_EQ(D().Baffle.ReflFile[sfFloor], file.toStdString());
    EXPECT_EQ(D().Baffle.ReflRe[sfFloor].size(), D().FreqGrid.size());
    EXPECT_EQ(Cab().stSurface[0]->text(), "carpet.frd");
    EXPECT_GT(recalcs, before);
    EXPECT_TRUE(D().Modified);
    WaitIdle();

    // The second load is cancelled: the surface has no file any more.
    AnswerFileDialog(runner, QString());
    Cab().btnSurface[0]->click();
    Settle();
    // Cancelling clears both the path and the response; it does not keep the earlier file.
    EXPECT_TRUE(D().Baffle.ReflFile[sfFloor].empty());
    EXPECT_TRUE(D().Baffle.ReflRe[sfFloor].empty());
    EXPECT_EQ(Cab().stSurface[0]->text(), "--no surface response file--");
    EXPECT_TRUE(runner.Done());
    WaitIdle();
}

// The track bars, the θ and φ spinners, the labels and the design's microphone angles stay in
// step. Presses in the picture drive the bars, but only while the throttle timer is idle.
TEST_F(GeometryWindowsTest, TrackBarsSpinnersAndPictureAgree) {
    // Horizontal bar at +90: label 45 degrees to the right, H -45, θ 45, φ 180.
    Geo().tbHorizontal->setValue(90);
    EXPECT_EQ(Geo().stHorizontal->text(), QStringLiteral("45°"));
    EXPECT_EQ(Geo().stVertical->text(), QStringLiteral("0°"));
    EXPECT_EQ(D().Geometry.MicAngleH, -45.0);
    EXPECT_EQ(D().Geometry.MicAngleV, 0.0);
    EXPECT_EQ(Geo().ersTheta->RealValue(), 45.0);
    EXPECT_EQ(Geo().ersPhi->RealValue(), 180.0);
    WaitIdle();

    // θ 30, φ 90: horizontal bar 0, vertical 60, label -30.
    Type(Geo().ersPhi, QStringLiteral("90"));
    WaitIdle();
    Type(Geo().ersTheta, QStringLiteral("30"));
    EXPECT_EQ(Geo().tbHorizontal->value(), 0);
    EXPECT_EQ(Geo().tbVertical->value(), 60);
    EXPECT_EQ(Geo().stVertical->text(), QStringLiteral("-30°"));
    EXPECT_EQ(D().Geometry.MicAngleV, 30.0);
    WaitIdle();
    // φ steps below 0 wrap round.
    Type(Geo().ersPhi, QStringLiteral("-2"));
    // -2 wraps to about 358; the tolerance covers rounding in the step.
    EXPECT_NEAR(Geo().ersPhi->RealValue(), 358.0, 0.5);
    WaitIdle();

    // A click on a label resets its bar.
    QTest::mouseClick(Geo().stVertical, Qt::LeftButton);
    EXPECT_EQ(Geo().tbVertical->value(), 0);
    WaitIdle();

    // A press in the picture acts as a drag; the exact centre gives 0, 0.
    QTest::mousePress(Geo().pbScene, Qt::LeftButton, {}, QPoint(555 * 3 / 4, 522 / 4));
    QTest::mouseRelease(Geo().pbScene, Qt::LeftButton, {}, QPoint(555 * 3 / 4, 522 / 4));
    EXPECT_EQ(Geo().tbHorizontal->value(), 89);
    EXPECT_EQ(Geo().tbVertical->value(), -89);
    // While the throttle timer runs, further drags are ignored.
    ASSERT_TRUE(Geo().ThrottleTimer.isActive());
    QTest::mousePress(Geo().pbScene, Qt::LeftButton, {}, QPoint(277, 261));
    EXPECT_EQ(Geo().tbHorizontal->value(), 89);
    WaitIdle();
    const QImage offCentre = Geo().Picture();
    // Once idle, the same centre press is accepted: both bars return to 0 and the picture changes.
    QTest::mousePress(Geo().pbScene, Qt::LeftButton, {}, QPoint(277, 261));
    EXPECT_EQ(Geo().tbHorizontal->value(), 0);
    EXPECT_EQ(Geo().tbVertical->value(), 0);
    EXPECT_NE(Geo().Picture(), offCentre);
    // The picture: light blue sky above, the grey-green floor below the target.
    EXPECT_EQ(Geo().Picture().pixelColor(277, 5), QColor(171, 236, 255));
    EXPECT_EQ(Geo().Picture().pixelColor(277, 515), QColor(124, 152, 149));
    WaitIdle();

    // Zoom scales the picture.
    Type(Geo().ersZoom, QStringLiteral("2"));
    // A zoom of 2 gives a scale factor of 1000.
    EXPECT_EQ(Geo().ScaleFactor(), 1000.0);
    WaitIdle();
}

// Unticking the model in the options dialog turns it off in the design and hides both windows, and
// ticking it shows them again. A new design hides them and resets the setup to defaults with only
// the no-driver item.
TEST_F(GeometryWindowsTest, WindowsHideWhenTheModelIsSwitchedOffOrADesignBegins) {
    ScriptedModalRunner runner;
    runner.OnNextDialog([](QDialog& dialog) {
        auto* options = qobject_cast<TOptionsForm*>(&dialog);
        ASSERT_NE(options, nullptr);
        options->cbGeoModel->setChecked(false);
        dialog.accept();
    });
    // The setting starts on, so unticking the box in the dialog is a real change.
    schem->Settings().GeoModel = true;
    schem->OptionsClick();
    Settle();
    EXPECT_FALSE(D().UseGeoModel);
    EXPECT_FALSE(Geo().isVisible());
    EXPECT_FALSE(Cab().isVisible());

    // Switched on again: both show and the stage runs.
    runner.OnNextDialog([](QDialog& dialog) {
        qobject_cast<TOptionsForm*>(&dialog)->cbGeoModel->setChecked(true);
        dialog.accept();
    });
    schem->OptionsClick();
    Settle();
    EXPECT_TRUE(Geo().isVisible());
    EXPECT_TRUE(Cab().isVisible());
    WaitIdle();

    // Two values are changed first, so the checks after New prove that they are reset.
    Cab().cbSuppressReflections->click();
    Cab().ersBaffleHeight->Step(1);
    WaitIdle();
    // New is run on a design marked unmodified.
    D().Modified = false;
    schem->Files().NewClick();
    Settle();
    EXPECT_FALSE(Geo().isVisible());
    EXPECT_FALSE(Cab().isVisible());
    EXPECT_FALSE(Cab().cbSuppressReflections->isChecked());
    EXPECT_EQ(Cab().ersBaffleHeight->RealValue(), TBaffle{}.Height);
    EXPECT_EQ(Cab().cbDriver->count(), 1);
}

} // namespace
} // namespace vorn::test
