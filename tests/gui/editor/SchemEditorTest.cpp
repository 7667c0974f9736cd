/*
 * Tests for the schematic editor's pointer, key, wheel and menu handling, run against a real
 * editor window through fixture helpers that work in grid coordinates. Each test builds a small
 * sheet, either through the placement tools or directly with `AddPart` and `AddDriver`. It then
 * simulates user input and checks the editor mode, the objects' positions and pins, and the
 * window's dialogs. Pop-up menus and modal dialogs are intercepted by a scripted runner, which
 * records each menu's captions and screen position and then picks an item or dismisses the menu.
 * Dialogs the window opens through replaceable services are swapped for recording lambdas.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QMenu>

#include "SchemWindowFixture.h"
#include "editor/EditBox.h"
#include "editor/EditSource.h"
#include "editor/EditSubV.h"
#include "editor/SchemMenus.h"
#include "model/BlockEdit.h"
#include "model/HitTest.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// Its helpers create objects directly and position them, without going through the pointer-driven
// placement checks, so each test starts from a known layout.
class SchemEditorTest : public SchemWindowFixture {
protected:
    // A horizontal resistor at (100, 50) has pins at (97, 50) and (103, 50). Turned vertical, its
    // pins are at (100, 47) and (100, 53).
    TPart& AddPart(uint8_t type, TPoint pos, bool horizontal = true) {
        TPart& p = D().CreatePart(type);
        p.IsHorizontal = horizontal;
        D().SetPosition(p, pos);
        return p;
    }
    TDriver& AddDriver(TPoint pos) {
        TDriver& drv = D().CreateDriver();
        D().SetPosition(drv, pos);
        return drv;
    }
};

} // namespace

TEST_F(SchemEditorTest, ATouchingPinIsAcceptedABodyIsRefused) {
    Place("resistor", {100, 50});
    ASSERT_EQ(D().Parts.size(), 1u);
    EXPECT_EQ(D().Parts[0]->Pos, (TPoint{100, 50}));
    // The first resistor gets reference number 1, and the editor returns to idle after placing it.
    EXPECT_EQ(D().Parts[0]->RefDes, 1);
    EXPECT_EQ(Ed().Mode, emIdle);
    // The capacitor's left pin on the resistor's right pin (103, 50): accepted.
    Place("capacitor", {106, 50});
    ASSERT_EQ(D().Parts.size(), 2u);
    // Placed at x = 106, the capacitor's left pin lands at 106 − 3 = 103, exactly on the
    // resistor's right pin.
    EXPECT_EQ(D().Parts[1]->Pin1, D().Parts[0]->Pin2);
    // Its pin on the resistor's body: refused, the new part is gone.
    Place("capacitor", {104, 51});
    EXPECT_EQ(D().Parts.size(), 2u);
    EXPECT_EQ(Ed().Mode, emIdle);
    // The earlier accepted placements set the modified flag; the refused one does not clear it.
    EXPECT_TRUE(D().Modified);
}

TEST_F(SchemEditorTest, PlacingFollowsThePointerAndRotatesWithTheSpaceBar) {
    Tool("inductor");
    EXPECT_EQ(Ed().Mode, emPlacing);
    EXPECT_EQ(Ed().Tool, okInductor);
    EXPECT_TRUE(schem->findChild<QAction*>(QStringLiteral("inductor"))->isChecked());
    Move({110, 60});
    // While placing, the overlay holds the floating part and a rubber frame centred on the
    // pointer.
    const SchemOverlay o = Ed().Overlay();
    ASSERT_EQ(o.Floating.size(), 1u);
    ASSERT_TRUE(o.RubberFrame);
    EXPECT_EQ(o.RubberFrame->center(), Px({110, 60}));
    Key(Qt::Key_Space, QStringLiteral(" "));
    // Space flips the stored orientation for the inductor type, and later placements of that type
    // use it.
    EXPECT_FALSE(Ed().PlaceHorizontal[ptInductor]);
    Press({110, 60});
    Release({110, 60});
    ASSERT_EQ(D().Parts.size(), 1u);
    EXPECT_FALSE(D().Parts[0]->IsHorizontal);
    // A vertical inductor centred at (110, 60) has its first pin 3 units above the centre.
    EXPECT_EQ(D().Parts[0]->Pin1, (TPoint{110, 57}));
    // The tool's action is unchecked once the part is placed.
    EXPECT_FALSE(schem->findChild<QAction*>(QStringLiteral("inductor"))->isChecked());
    // The source tool works only while the source is off the sheet.
    EXPECT_FALSE(schem->findChild<QAction*>(QStringLiteral("source"))->isEnabled());
    // A new driver has a flat 80 dB response and 8 ohm until files are loaded.
    Place("driver", {130, 50});
    ASSERT_EQ(D().Drivers.size(), 1u);
    const TDriver& drv = *D().Drivers[0];
    ASSERT_EQ(drv.FrdRe.size(), D().FreqGrid.size());
    EXPECT_EQ(drv.FrdRe[100], 10000.0);
    // 0.125 is the admittance of 8 ohms, that is, 1/8.
    EXPECT_EQ(drv.ZmaAdmRe[100], 0.125);
    EXPECT_EQ(drv.RefDes, 1);
    // The PEQ tool creates an active block rather than a part.
    Place("PEQ", {100, 75});
    ASSERT_EQ(D().ActiveBlocks.size(), 1u);
    EXPECT_EQ(D().ActiveBlocks[0]->BlockType, btPeq);
}

TEST_F(SchemEditorTest, RotationKeyOverAPartInIdleMode) {
    AddPart(ptResistor, {100, 50});
    // In idle mode, Space over a resistor turns it, so its pins move to the vertical positions.
    CharAt({100, 50}, ' ');
    EXPECT_EQ(D().Parts[0]->Pin1, (TPoint{100, 47}));
    EXPECT_EQ(D().Parts[0]->Pin2, (TPoint{100, 53}));
    CharAt({100, 50}, 'r');
    EXPECT_TRUE(D().Parts[0]->IsHorizontal);
    // The key over anything else does nothing.
    AddDriver({130, 50});
    // (131, 50) is on the driver placed at (130, 50). Its first pin stays at (129, 49), where
    // `AddDriver` put it.
    CharAt({131, 50}, 'R');
    EXPECT_EQ(D().Drivers[0]->Pin1, (TPoint{129, 49}));
}

TEST_F(SchemEditorTest, DeleteKeysSpareTheSourceAndBlocks) {
    AddPart(ptResistor, {100, 50});
    AddPart(ptCapacitor, {100, 60});
    // (116, 64) lies on the source, and the delete key leaves the source on the sheet.
    KeyAt({116, 64}, Qt::Key_Delete); // on the source
    EXPECT_TRUE(D().Source.Placed);
    CharAt({100, 50}, 'd');
    ASSERT_EQ(D().Parts.size(), 1u);
    EXPECT_EQ(D().Parts[0]->PartType, ptCapacitor);
    KeyAt({100, 60}, Qt::Key_Delete);
    EXPECT_TRUE(D().Parts.empty());

    // A block is deleted only from its menu or while it is being moved.
    auto block = std::make_unique<TSubCkt>();
    TPart& m = AddPart(ptInductor, {100, 80});
    m.SubcktIndex = 0;
    block->Parts.push_back(&m);
    ComputeBlockBounds(*block);
    D().Blocks.push_back(std::move(block));
    // 'D' over the block's member leaves the block in place, whereas the click below picks the
    // block up.
    CharAt({100, 80}, 'D');
    EXPECT_EQ(D().Blocks.size(), 1u);
    Click({100, 80});
    EXPECT_EQ(Ed().Mode, emMovingBlock);
    Char('d');
    // Deleting the block in move mode also removes its member part.
    EXPECT_TRUE(D().Blocks.empty());
    EXPECT_TRUE(D().Parts.empty());
    EXPECT_EQ(Ed().Mode, emIdle);
}

TEST_F(SchemEditorTest, WiresStartOnTerminalsAndMergeWithOverlappingWires) {
    AddPart(ptResistor, {100, 50}); // pins (97, 50), (103, 50)
    // (101, 50) is on the resistor body, not on a pin.
    Move({101, 50});
    EXPECT_EQ(Sheet()->cursor().shape(), Qt::ArrowCursor);
    // Over a terminal the pointer turns into the drawn "Wire" cursor.
    Move({103, 50});
    EXPECT_EQ(Sheet()->cursor().shape(), Qt::BitmapCursor);
    // Drag from the right pin; the far end follows the larger displacement.
    Press({103, 50});
    EXPECT_EQ(Ed().Mode, emDrawingWire);
    // From (103, 50) to (115, 52), the x displacement of 12 beats the y displacement of 2, so the
    // wire stays horizontal and ends at (115, 50).
    Move({115, 52});
    Release({115, 52});
    ASSERT_EQ(D().Wires.size(), 1u);
    EXPECT_EQ(D().Wires[0]->End1, (TPoint{103, 50}));
    EXPECT_EQ(D().Wires[0]->End2, (TPoint{115, 50}));
    EXPECT_EQ(Ed().Mode, emIdle);
    // A second wire from its end, back over it and beyond: the two become one.
    Move({115, 50});
    Press({115, 50});
    Move({108, 50});
    // The new wire runs back over the first, from 115 to 108, and then past its end to 120; the
    // two merge into one wire from 103 to 120.
    Move({120, 50});
    Release({120, 50});
    ASSERT_EQ(D().Wires.size(), 1u);
    EXPECT_EQ(D().Wires[0]->End1, (TPoint{103, 50}));
    EXPECT_EQ(D().Wires[0]->End2, (TPoint{120, 50}));
}

TEST_F(SchemEditorTest, AWireEndInsideASymbolIsRefusedAndAClickKeepsDrawing) {
    AddPart(ptResistor, {100, 50});
    AddPart(ptCapacitor, {120, 50}); // pins (117, 50), (123, 50)
    // A click rather than a drag on the terminal leaves the wire being drawn after the release.
    Click({103, 50});
    // A click on the terminal starts the wire and keeps it going.
    EXPECT_EQ(Ed().Mode, emDrawingWire);
    Move({120, 50});
    // (120, 50) is the capacitor's centre, between its pins at 117 and 123, so the press is
    // refused and drawing continues.
    Press({120, 50}); // inside the capacitor: ignored
    EXPECT_EQ(Ed().Mode, emDrawingWire);
    EXPECT_TRUE(D().Wires.empty());
    Move({117, 50});
    Press({117, 50});
    Release({117, 50});
    ASSERT_EQ(D().Wires.size(), 1u);
    EXPECT_EQ(D().Wires[0]->End2, (TPoint{117, 50}));

    // Ending on the start point: the wire is dropped and the wire tool stays.
    Move({100, 55});
    Move({97, 50});
    Press({97, 50});
    // The pixel offset (2, 3) stays inside the grid point (97, 50), so the wire would have zero
    // length.
    MovePx(Px({97, 50}) + QPoint(2, 3));
    ReleasePx(Px({97, 50}) + QPoint(2, 3)); // another pixel, same grid point
    // The zero-length wire is dropped and the wire tool stays armed until Escape.
    EXPECT_EQ(Ed().Mode, emPlacing);
    EXPECT_EQ(Ed().Tool, okWire);
    EXPECT_EQ(D().Wires.size(), 1u);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Ed().Mode, emIdle);
}

TEST_F(SchemEditorTest, MovingAnObjectChecksTheNewPlace) {
    AddPart(ptResistor, {100, 50});
    AddPart(ptCapacitor, {100, 60});
    // A drag moves the part directly and leaves it unselected, with the editor idle.
    Drag({100, 50}, {110, 50});
    EXPECT_EQ(D().Parts[0]->Pos, (TPoint{110, 50}));
    EXPECT_FALSE(D().Parts[0]->Selected);
    EXPECT_EQ(Ed().Mode, emIdle);
    // Onto the capacitor's body: refused.
    Drag({110, 50}, {101, 60});
    EXPECT_EQ(D().Parts[0]->Pos, (TPoint{110, 50}));
    // A click picks the part up; it follows the pointer until a release elsewhere.
    QTest::qWait(300); // past the double-click time
    // A click without a drag picks the part up.
    Click({110, 50});
    EXPECT_EQ(Ed().Mode, emMovingObject);
    QTest::qWait(300); // a second press at once would be a double click
    Move({110, 44});
    Press({110, 44});
    Release({110, 44});
    EXPECT_EQ(D().Parts[0]->Pos, (TPoint{110, 44}));
    // Arrow keys nudge a picked-up object; Enter drops it.
    QTest::qWait(300);
    Click({110, 44});
    QTest::qWait(300);
    // Each arrow key moves the part one grid unit, so (110, 44) becomes (112, 45).
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(D().Parts[0]->Pos, (TPoint{112, 45}));
}

TEST_F(SchemEditorTest, ABoxAroundOnePartPicksItUp) {
    AddPart(ptResistor, {100, 50});
    // The box from (95, 45) to (105, 55) encloses the resistor and both its pins (97 to 103). One
    // part caught alone is picked up as if clicked.
    Drag({95, 45}, {105, 55});
    EXPECT_EQ(Ed().Mode, emMovingObject);
    EXPECT_EQ(Ed().Tool, okResistor);
    EXPECT_EQ(Ed().SelIndex, 0);
    EXPECT_TRUE(D().Parts[0]->Selected);
    Move({100, 44});
    Press({100, 44});
    Release({100, 44});
    EXPECT_EQ(D().Parts[0]->Pos, (TPoint{100, 44}));
    // One other object caught is dropped again; an empty-width box does nothing.
    AddDriver({140, 50});
    // The box catches only the driver, and this drops it again; the editor stays idle.
    Drag({137, 45}, {145, 55});
    EXPECT_EQ(Ed().Mode, emIdle);
    EXPECT_FALSE(D().Drivers[0]->Selected);
    // Both corners share x = 95, so the box has no width.
    Drag({95, 45}, {95, 60});
    EXPECT_EQ(Ed().Mode, emIdle);
}

TEST_F(SchemEditorTest, BoxMenuMovesCopiesAndDeletesGroups) {
    AddPart(ptResistor, {100, 50});
    AddPart(ptCapacitor, {100, 56});
    {
        ScriptedModalRunner runner;
        runner.ChooseNext(QStringLiteral("Move Group"));
        // A box holding two parts opens the box menu instead of picking anything up.
        Drag({95, 45}, {105, 60});
        ASSERT_EQ(runner.Menus.size(), 1u);
        EXPECT_EQ(runner.Menus[0].Texts(), BoxMenuCaptions);
    }
    EXPECT_EQ(Ed().Mode, emMovingGroup);
    // The group moves by the pointer's offset from the box's release corner (105, 60): (110, 62) −
    // (105, 60) = (5, 2), so (100, 50) becomes (105, 52).
    Move({110, 62});
    Press({110, 62});
    Release({110, 62});
    EXPECT_EQ(D().Parts[0]->Pos, (TPoint{105, 52}));
    EXPECT_EQ(D().Parts[1]->Pos, (TPoint{105, 58}));
    EXPECT_FALSE(D().Parts[0]->Selected || D().Parts[1]->Selected);
    {
        ScriptedModalRunner runner;
        runner.ChooseNext(QStringLiteral("Copy+Paste Group"));
        // The box from (100, 47) to (110, 62) holds the moved pair.
        Drag({100, 47}, {110, 62});
    }
    EXPECT_EQ(Ed().Mode, emPasting);
    Move({110, 82});
    // Pasting at (110, 82) is an offset of (0, 20) from the box corner, so the copied resistor
    // lands at (105, 72).
    Press({110, 82});
    Release({110, 82});
    ASSERT_EQ(D().Parts.size(), 4u);
    EXPECT_EQ(D().Parts[2]->Pos, (TPoint{105, 72}));
    EXPECT_EQ(D().Parts[2]->RefDes, 2);
    // Reference numbers count per part type, so the copied resistor and the copied capacitor each
    // get 2.
    EXPECT_EQ(D().Parts[3]->RefDes, 2);
    {
        ScriptedModalRunner runner;
        runner.ChooseNext(QStringLiteral("Delete Group"));
        // The same box now holds only the originals, so the copies survive and move to the front
        // of the list.
        Drag({100, 47}, {110, 62});
    }
    ASSERT_EQ(D().Parts.size(), 2u);
    EXPECT_EQ(D().Parts[0]->Pos, (TPoint{105, 72}));
    {
        ScriptedModalRunner runner;
        runner.DismissNext();
        // A dismissed menu leaves the caught parts unselected and the editor idle.
        Drag({100, 67}, {110, 82});
    }
    EXPECT_EQ(Ed().Mode, emIdle);
    EXPECT_FALSE(D().Parts[0]->Selected);
}

TEST_F(SchemEditorTest, CopyAndPasteGivesAFreshReferenceNumber) {
    TPart& r = AddPart(ptResistor, {100, 50});
    SetPartValue(r, 6.8);
    // 'c' over a part starts pasting a copy of it, following the pointer.
    CharAt({100, 50}, 'c');
    EXPECT_EQ(Ed().Mode, emPasting);
    Move({100, 70});
    EXPECT_EQ(Ed().Overlay().Floating.size(), 1u);
    Key(Qt::Key_Space, QStringLiteral(" ")); // a single pasted part turns too
    Press({100, 70});
    Release({100, 70});
    ASSERT_EQ(D().Parts.size(), 2u);
    EXPECT_EQ(D().Parts[1]->RefDes, 2);
    // The copy keeps the value but gets the next free reference number.
    EXPECT_EQ(D().Parts[1]->Value, 6.8);
    EXPECT_FALSE(D().Parts[1]->IsHorizontal);
    EXPECT_EQ(D().Parts[1]->Pos, (TPoint{100, 70}));
    EXPECT_EQ(Ed().Mode, emIdle);
}

TEST_F(SchemEditorTest, KeyTableActsOnTheObjectUnderThePointer) {
    AddPart(ptResistor, {100, 50});
    TDriver& drv = AddDriver({130, 50});
    D().CreateActiveBlock(btPeq);
    D().SetPosition(*D().ActiveBlocks[0], {100, 75});
    std::vector<ObjectRef> tuned;
    // Recording replaces the service, so tuning a driver only logs its reference and opens no real
    // dialog.
    schem->Services().OpenTuningDialog = [&](TuningHost&, ObjectRef ref) { tuned.push_back(ref); };
    struct Case {
        TPoint at;
        char key;
        std::function<bool()> check;
    } cases[] = {
        {{100, 50}, 's', [&] { return D().Parts[0]->ValueState == vsShort; }},
        {{100, 50}, 'O', [&] { return D().Parts[0]->ValueState == vsOpen; }},
        {{100, 50}, 'n', [&] { return D().Parts[0]->ValueState == vsValue; }},
        {{131, 50}, 'i', [&] { return drv.Inverted; }},
        {{131, 50}, 'I', [&] { return !drv.Inverted; }},
        {{131, 50}, 'm', [&] { return !drv.Muted; }}, // only the capital M mutes
        {{131, 50}, 'M', [&] { return drv.Muted; }},
        {{100, 75}, 'i', [&] { return D().ActiveBlocks[0]->Inverted; }},
        {{116, 64}, 'I', [&] { return D().Source.Inverted; }},
        {{100, 50}, 'i', [&] { return D().Parts[0]->ValueState == vsValue; }},
    };
    for (const auto& c : cases) {
        CharAt(c.at, c.key);
        EXPECT_TRUE(c.check()) << "key " << c.key;
    }
    // Keypad plus and minus set the polarity; a second plus changes nothing.
    KeyAt({131, 50}, Qt::Key_Minus, QStringLiteral("-"));
    // The driver was left uninverted by 'I' above, and the main keyboard's minus keeps it so.
    EXPECT_FALSE(drv.Inverted); // the main keyboard's minus is no polarity key
    Move({131, 50});
    // Only the keypad modifier makes minus and plus act as polarity keys.
    Key(Qt::Key_Minus, QStringLiteral("-"), Qt::KeypadModifier);
    EXPECT_TRUE(drv.Inverted);
    Key(Qt::Key_Plus, QStringLiteral("+"), Qt::KeypadModifier);
    EXPECT_FALSE(drv.Inverted);

    // Tuning: the window's own dialogs for parts and the source, the driver's through its
    // service. Esc ends each tuning.
    CharAt({100, 50}, 't');
    EXPECT_TRUE(schem->EditForm().isVisible());
    EXPECT_EQ(schem->EditForm().Part(), D().Parts[0].get());
    EXPECT_EQ(Ed().Mode, emTuning);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(schem->EditForm().isVisible());
    EXPECT_EQ(Ed().Mode, emIdle);
    {
        ScriptedModalRunner runner;
        QString search;
        // The part search is modal, so only its title is recorded and the runner closes it.
        runner.OnNextDialog([&](QDialog& dialog) { search = dialog.windowTitle(); });
        CharAt({100, 50}, 'P');
        EXPECT_EQ(search, QStringLiteral("Find a Part#"));
    }
    Key(Qt::Key_Escape);
    // 'T' over the driver goes through the recording service rather than the window's own forms.
    CharAt({131, 50}, 'T');
    CharAt({116, 64}, 't');
    EXPECT_TRUE(schem->EditSrcForm().isVisible());
    EXPECT_EQ(Ed().Tool, okSource);
    EXPECT_EQ(Ed().SelIndex, 0);
    Key(Qt::Key_Escape);
    CharAt({131, 50}, 'p'); // part search is for parts only
    // 'p' over the driver opens nothing, so the driver appears exactly once in the log.
    EXPECT_EQ(tuned, std::vector<ObjectRef>{(ObjectRef{okDriver, 0})});
}

TEST_F(SchemEditorTest, DoubleClickTunesAndTheHostTracksTheDialog) {
    AddPart(ptCapacitor, {100, 50});
    AddPart(ptResistor, {100, 60});
    // A click and then a quick second press and release form a double click, which opens tuning.
    Click({100, 50});
    Press({100, 50});
    Release({100, 50});
    EXPECT_TRUE(schem->EditForm().isVisible());
    EXPECT_EQ(schem->EditForm().Part(), D().Parts[0].get());
    EXPECT_EQ(Ed().Mode, emTuning);
    // The double click leaves the part where it was and unselected, while the overlay marks it as
    // the menu object.
    EXPECT_EQ(D().Parts[0]->Pos, (TPoint{100, 50}));
    EXPECT_FALSE(D().Parts[0]->Selected);
    EXPECT_EQ(Ed().Overlay().MenuObject.Kind, okCapacitor);
    // Another part's dialog replaces it; the tuning goes on.
    schem->OpenTuningDialog({okResistor, 1}, false);
    EXPECT_EQ(schem->EditForm().Part(), D().Parts[1].get());
    EXPECT_EQ(Ed().Mode, emTuning);
    schem->OpenTuningDialog({okSource, 0}, false);
    EXPECT_FALSE(schem->EditForm().isVisible());
    EXPECT_TRUE(schem->EditSrcForm().isVisible());
    EXPECT_EQ(Ed().Mode, emTuning);
    // Closing the dialog, however it closes, ends the tuning.
    schem->EditSrcForm().hide();
    EXPECT_EQ(Ed().Mode, emIdle);
}

TEST_F(SchemEditorTest, PartMenuItemsDependOnTheKind) {
    AddPart(ptResistor, {100, 45});
    AddDriver({130, 45});
    D().CreateActiveBlock(btOpAmp);
    D().SetPosition(*D().ActiveBlocks[0], {100, 52});
    TGround& g = D().CreateGround();
    D().SetPosition(g, {130, 50});
    D().CreateWire({86, 55}, {94, 55});
    TStext& t = D().CreateText("note");
    schem->Render().SetLabelPosition(D(), t, {140, 52});
    auto block = std::make_unique<TSubCkt>();
    TPart& m = AddPart(ptInductor, {150, 45});
    m.SubcktIndex = 0;
    block->Parts.push_back(&m);
    ComputeBlockBounds(*block);
    D().Blocks.push_back(std::move(block));

    // Every menu has these three items in the middle.
    const QStringList common{"Zoom", "Center here", "Move"};
    struct Case {
        TPoint at;
        QStringList items;
    } cases[] = {
        {{100, 45},
         QStringList{"Tune", "Rotate", "Normal", "Short", "Open"} + common +
             QStringList{"Delete", "Copy+Paste", "cancel"}},
        {{131, 45},
         QStringList{"Tune", "Invert/normal", "Mute/unmute"} + common +
             QStringList{"Delete", "Copy+Paste", "cancel"}},
        {{100, 53},
         QStringList{"Tune", "Invert/normal"} + common +
             QStringList{"Delete", "Copy+Paste", "cancel"}},
        {{116, 62}, QStringList{"Tune", "Invert/normal"} + common + QStringList{"cancel"}},
        {{130, 53}, common + QStringList{"Delete", "Copy+Paste", "cancel"}},
        {{90, 55}, common + QStringList{"Delete", "Copy+Paste", "cancel"}},
        {{140, 52}, QStringList{"Tune"} + common + QStringList{"Delete", "cancel"}},
        {{150, 45},
         QStringList{"Tune", "Change Block to separate parts"} + common +
             QStringList{"Delete", "cancel"}},
    };
    for (const auto& c : cases) {
        ScriptedModalRunner runner;
        runner.DismissNext();
        RightClick(c.at);
        ASSERT_EQ(runner.Menus.size(), 1u) << c.at.X << "," << c.at.Y;
        EXPECT_EQ(runner.Menus[0].Texts(), c.items) << c.at.X << "," << c.at.Y;
        // A menu that fits on screen opens 15 pixels below the clicked point.
        EXPECT_EQ(runner.Menus[0].Pos, Sheet()->mapToGlobal(Px(c.at)) + QPoint(0, 15));
    }
    // Empty sheet: the space menu.
    ScriptedModalRunner runner;
    runner.DismissNext();
    // (110, 42) is clear of all the objects above.
    RightClick({110, 42});
    ASSERT_EQ(runner.Menus.size(), 1u);
    EXPECT_EQ(runner.Menus[0].Texts(), SpaceMenuCaptions);
}

TEST_F(SchemEditorTest, PartMenuNearTheScreenBottomOpensUpwardWithTuneLast) {
    AddPart(ptResistor, {100, 50});
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Put the part's centre 20 pixels above the bottom of the screen.
    const QPoint global = Sheet()->mapToGlobal(Px({100, 50}));
    // The window is moved so the part's centre sits 20 pixels above the bottom of the screen,
    // leaving no room for the menu below it.
    schem->move(schem->pos() + QPoint(0, screen.bottom() - 20 - global.y()));
    Settle();
    ScriptedModalRunner runner;
    runner.DismissNext();
    RightClick({100, 50});
    ASSERT_EQ(runner.Menus.size(), 1u);
    EXPECT_EQ(runner.Menus[0].Texts(), PartMenuCaptions(okResistor, false));
    EXPECT_EQ(runner.Menus[0].Texts().last(), QStringLiteral("Tune"));
    // The menu opens above the point, with its items in reverse order so that "Tune" ends up
    // nearest the pointer.
    EXPECT_LT(runner.Menus[0].Pos.y(), Sheet()->mapToGlobal(Px({100, 50})).y() - 15);
}

TEST_F(SchemEditorTest, PartMenuCommands) {
    AddPart(ptResistor, {100, 50});
    AddDriver({130, 50});
    // Each call sets up its own runner, so a single menu is answered with the given caption.
    auto choose = [&](TPoint at, const char* item) {
        ScriptedModalRunner runner;
        runner.ChooseNext(QString::fromLatin1(item));
        RightClick(at);
    };
    choose({100, 50}, "Short");
    EXPECT_EQ(D().Parts[0]->ValueState, vsShort);
    choose({100, 50}, "Normal");
    EXPECT_EQ(D().Parts[0]->ValueState, vsValue);
    choose({131, 50}, "Mute/unmute");
    EXPECT_TRUE(D().Drivers[0]->Muted);
    choose({131, 50}, "Invert/normal");
    EXPECT_TRUE(D().Drivers[0]->Inverted);
    // "Rotate" picks the part up turned; the user then drops it.
    choose({100, 50}, "Rotate");
    EXPECT_EQ(Ed().Mode, emMovingObject);
    EXPECT_FALSE(D().Parts[0]->IsHorizontal);
    Move({100, 44});
    Press({100, 44});
    Release({100, 44});
    EXPECT_EQ(D().Parts[0]->Pos, (TPoint{100, 44}));
    // Vertical at (100, 44), the first pin is 3 units above the centre.
    EXPECT_EQ(D().Parts[0]->Pin1, (TPoint{100, 41}));
    choose({131, 50}, "Copy+Paste");
    EXPECT_EQ(Ed().Mode, emPasting);
    Move({131, 58});
    Press({131, 58});
    Release({131, 58});
    ASSERT_EQ(D().Drivers.size(), 2u);
    // The pasted driver is the second driver, so it gets reference number 2.
    EXPECT_EQ(D().Drivers[1]->RefDes, 2);
    choose({131, 58}, "Delete");
    EXPECT_EQ(D().Drivers.size(), 1u);
    choose({100, 44}, "Zoom");
    EXPECT_EQ(Ed().Mode, emZoomTool);
    // In zoom-tool mode a right click leaves the tool.
    RightClick({100, 44});
    EXPECT_EQ(Ed().Mode, emIdle);
}

TEST_F(SchemEditorTest, FitAllOfFortyByTwentyInASixHundredByFourHundredView) {
    // Pixel extents 1008..1392 by 508..692 at zoom 10 (end dots included): grid 100..140 by
    // 50..70.
    D().CreateWire({101, 51}, {139, 51});
    D().CreateWire({139, 51}, {139, 69});
    // The source is taken off the sheet so that only the two wires count toward the extents.
    D().Source.Placed = false;
    QWidget* vp = schem->View().viewport();
    const QSize extra = schem->size() - vp->size();
    schem->resize(QSize(600, 400) + extra);
    Settle();
    ASSERT_EQ(vp->size(), QSize(600, 400));
    // Centring elsewhere first makes the fit visibly move the view.
    schem->CentreOn({118, 64});
    ScriptedModalRunner runner;
    runner.ChooseNext(QStringLiteral("Fit all"));
    // (96, 60) is empty sheet, so the right click opens the space menu, which holds "Fit all".
    RightClick({96, 60});
    EXPECT_EQ(D().Zoom, 14);
    // The centre is the midpoint of the extents: x from 100 to 140 gives 120, and y from 50 to 70
    // gives 60.
    EXPECT_EQ(schem->ViewCentre, (TPoint{120, 60}));
    EXPECT_EQ(schem->View().VisibleCentre(14), (TPoint{120, 60}));
    EXPECT_EQ(Sheet()->size(), QSize(256 * 14 + 2, 128 * 14 + 2));
    // Screen coordinates are grid coordinates times the zoom, so 101 × 14 = 1414.
    EXPECT_EQ(D().Wires[0]->ScreenEnd1, (TPoint{101 * 14, 51 * 14}));
}

TEST_F(SchemEditorTest, ZoomToolStepsAroundThePointer) {
    // With one line per notch, each notch is a full zoom step.
    QApplication::setWheelScrollLines(1);
    {
        ScriptedModalRunner runner;
        runner.ChooseNext(QStringLiteral("Zoom"));
        RightClick({130, 56});
    }
    ASSERT_EQ(Ed().Mode, emZoomTool);
    EXPECT_EQ(Sheet()->cursor().shape(), Qt::BitmapCursor); // the drawn "Zoom" cursor
    Move({110, 60});
    // One notch up from zoom 10 gives 12, centred on the pointer at (110, 60).
    Wheel({110, 60}, 120);
    EXPECT_EQ(D().Zoom, 12);
    EXPECT_EQ(schem->ViewCentre, (TPoint{110, 60}));
    EXPECT_EQ(schem->View().VisibleCentre(12), (TPoint{110, 60}));
    // Three lines per notch: three notches make one step.
    QApplication::setWheelScrollLines(3);
    Wheel({110, 60}, -120);
    Wheel({110, 60}, -120);
    EXPECT_EQ(D().Zoom, 12);
    // With three lines per notch, it takes the third notch down to complete the step from 12 back
    // to 10.
    Wheel({110, 60}, -120);
    EXPECT_EQ(D().Zoom, 10);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Ed().Mode, emIdle);
    // Leaving the tool restores the arrow cursor.
    EXPECT_EQ(Sheet()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SchemEditorTest, InsertedBlockFollowsThePointerAndOpensItsDialog) {
    // The reader is replaced to build a block of one 10-ohm resistor whose variable 2 has a hint,
    // so the block's dialog will open after placing.
    schem->Services().ReadBlockFile = [](const std::string&, TSubCkt& b, int index, MessageSink&) {
        auto p = std::make_unique<TPart>();
        p->PartType = ptResistor;
        p->Value = 10;
        p->Pos = {0, 0};
        p->SubcktIndex = index;
        UpdatePartGeometry(*p, 10);
        b.Parts.push_back(p.get());
        b.OwnedParts.push_back(std::move(p));
        b.Title = "pad";
        b.VarName[2] = "R";
        b.VarHint[2] = "pad resistance";
        b.VarValue[2] = 10;
        return true;
    };
    // The commands are refreshed so the window picks up the replaced service.
    schem->RefreshCommands();
    AddPart(ptResistor, {140, 45});
    for (const char* name : {"CircuitBlocks/pad.vcb", "CircuitBlocks/bad.vcb"}) {
        QFile f(support.filePath(QString::fromLatin1(name)));
        // Empty files are created on disk so the file dialog's answer names existing files.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        ScriptedModalRunner runner;
        AnswerFile(runner, support.filePath(QStringLiteral("CircuitBlocks/pad.vcb")));
        schem->miCircuitBlocks->trigger();
    }
    EXPECT_EQ(Ed().Mode, emPlacingBlock);
    // Until the click, the block only follows the pointer and is not in the design.
    EXPECT_TRUE(D().Blocks.empty());
    Move({100, 50});
    Press({100, 50});
    Release({100, 50});
    ASSERT_EQ(D().Blocks.size(), 1u);
    ASSERT_EQ(D().Parts.size(), 2u);
    EXPECT_EQ(D().Parts[1]->SubcktIndex, 0);
    // The resistor at (140, 45) already holds number 1, so the block member gets 2.
    EXPECT_EQ(D().Parts[1]->RefDes, 2);
    EXPECT_EQ(D().Parts[1]->Pos, (TPoint{100, 50}));
    EXPECT_TRUE(D().Blocks[0]->NeedsEval);
    // Its dialog opens for the variable that has a hint.
    EXPECT_TRUE(schem->EditSubVForm().isVisible());
    EXPECT_EQ(schem->EditSubVForm().Block(), D().Blocks[0].get());
    EXPECT_EQ(Ed().Mode, emTuning);
    // Moving the block takes its members along; its menu dissolves it.
    QTest::qWait(300);
    // Waiting first keeps the press from counting as a double click. The drag moves the member
    // along with the block.
    Drag({100, 50}, {100, 70});
    EXPECT_EQ(D().Parts[1]->Pos, (TPoint{100, 70}));
    ScriptedModalRunner runner;
    runner.ChooseNext(QStringLiteral("Change Block to separate parts"));
    RightClick({100, 70});
    EXPECT_TRUE(D().Blocks.empty());
    // Dissolving the block leaves its part on the sheet with no block index.
    EXPECT_EQ(D().Parts[1]->SubcktIndex, -1);

    // A file that does not read leaves no block behind.
    schem->Services().ReadBlockFile = [](const std::string&, TSubCkt&, int, MessageSink&) {
        return false;
    };
    QString text;
    ScriptedModalRunner failing;
    AnswerFile(failing, support.filePath(QStringLiteral("CircuitBlocks/bad.vcb")));
    AnswerBox(failing, QMessageBox::Ok, &text);
    schem->miCircuitBlocks->trigger();
    // The failed read reports through a message box and returns the editor to idle with no block
    // added.
    EXPECT_EQ(text, QStringLiteral("error loading Circuit Block file"));
    EXPECT_EQ(Ed().Mode, emIdle);
    EXPECT_TRUE(D().Blocks.empty());
}

TEST_F(SchemEditorTest, HoverHighlightsAndCaptionHintWhileMoving) {
    AddPart(ptResistor, {100, 50});
    Move({100, 51});
    EXPECT_EQ(Ed().Overlay().Hover.Kind, okResistor);
    Move({140, 40});
    EXPECT_EQ(Ed().Overlay().Hover.Kind, okNone);
    Move({100, 50});
    Press({100, 50});
    // One grid unit of movement while pressed shows the rotate hint in the window title.
    Move({101, 50});
    EXPECT_EQ(schem->windowTitle(), QString::fromLatin1(RotateCaptionHint));
    Move({102, 50});
    // A further unit restores the plain title, which stays after the release.
    EXPECT_EQ(schem->windowTitle(), QStringLiteral("Vorn4"));
    Move({103, 51});
    Release({103, 51});
    EXPECT_EQ(schem->windowTitle(), QStringLiteral("Vorn4"));
}

TEST_F(SchemEditorTest, HintAppearsWhenThePointerRestsOnAnObject) {
    AddPart(ptResistor, {100, 50});
    D().CreateWire({90, 56}, {110, 56});
    // The hint label is a top-level widget, found by its object name.
    auto hint = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("HoverHint"))
                return qobject_cast<QLabel*>(w);
        return static_cast<QLabel*>(nullptr);
    };
    Move({100, 51});
    ASSERT_TRUE(WaitFor([&] { return hint() && hint()->isVisible(); }));
    EXPECT_EQ(hint()->text(), QStringLiteral("Left-Click to Move\nRight-Click to Adjust"));
    // The hint sits 10 pixels right of and below the pointer, and is at most 250 pixels wide.
    EXPECT_EQ(hint()->pos(), Sheet()->mapToGlobal(Px({100, 51})) + QPoint(10, 10));
    EXPECT_LE(hint()->width(), 250);
    // It goes after a second, and a wire gets none.
    EXPECT_TRUE(WaitFor([&] { return !hint()->isVisible(); }));
    // Over the wire no hint appears, even after 900 ms at rest.
    Move({95, 56});
    QTest::qWait(900);
    EXPECT_FALSE(hint()->isVisible());
    // Hints can be switched off.
    schem->Settings().ShowHints = false;
    Move({100, 49});
    QTest::qWait(900);
    EXPECT_FALSE(hint()->isVisible());
}

TEST_F(SchemEditorTest, WheelAndPageKeysScrollTheSheet) {
    QApplication::setWheelScrollLines(3);
    QScrollBar* v = schem->View().verticalScrollBar();
    QScrollBar* h = schem->View().horizontalScrollBar();
    const int top = v->value(), left = h->value();
    Move({110, 60});
    // With three wheel lines, PageDown and one wheel notch down move the vertical bar by the same
    // amount, and one Up arrow undoes PageDown exactly.
    Key(Qt::Key_PageDown);
    EXPECT_EQ(v->value(), top + 3 * Z());
    Key(Qt::Key_Up);
    EXPECT_EQ(v->value(), top);
    Wheel({110, 60}, -120);
    EXPECT_EQ(v->value(), top + 3 * Z());
    // Scrolling over empty sheet sets the step delay.
    EXPECT_TRUE(Ed().StepDelay); // over empty sheet
    // Within 20 pixels of the bottom edge the wheel scrolls sideways.
    const QPoint nearBottom = Sheet()->mapFrom(schem->View().viewport(),
                                               QPoint(200, schem->View().viewport()->height() - 5));
    QWheelEvent event(nearBottom, Sheet()->mapToGlobal(QPointF(nearBottom)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Sheet(), &event);
    EXPECT_EQ(h->value(), left + 3 * Z());
    // The vertical bar keeps the value from the earlier scroll, so the sideways scroll did not
    // touch it.
    EXPECT_EQ(v->value(), top + 3 * Z());
}
