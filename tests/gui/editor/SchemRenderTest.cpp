/*
 * Checks how SchemRender paints a design onto the sheet. It covers part and driver labels, pin
 * dots, state colours, the grid and border, block areas, source marks, label measuring and the
 * design extents. The fixture hands the render a text log, which records every drawn text with its
 * string, box, colour and rotation flag. Sheet clears that log before each paint, so Find and
 * AllTexts see only the latest drawing. Most checks sample pixels at grid positions turned into
 * pixels by Px and compare them with named SchemColors.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

#include "SchemTestDesigns.h"
#include "editor/SchemPictures.h"
#include "editor/SchemStyle.h"
#include "model/SchemLabels.h"

using namespace vorn;
using namespace vorn::test;

namespace {

class SchemRenderTest : public ::testing::Test {
protected:
    // SetTextLog runs in the body, after texts is constructed, because texts is declared after
    // render.
    SchemRenderTest() : render(TestSheetFont()) { render.SetTextLog(&texts); }

    QImage Sheet(const SchemOverlay& overlay = SchemOverlay()) {
        // Clearing first keeps only this paint's texts in the log, so Find cannot return a box
        // from an earlier sheet.
        texts.clear();
        return RenderSheet(render, d, overlay);
    }
    // Returns the first drawn text equal to s, or null. The pointer points into texts and only
    // holds until the next Sheet call clears it.
    const SchemDrawnText* Find(const QString& s) const {
        auto it = std::find_if(texts.begin(), texts.end(),
                               [&](const SchemDrawnText& t) { return t.Text == s; });
        return it == texts.end() ? nullptr : &*it;
    }
    QStringList AllTexts() const {
        QStringList all;
        for (const auto& t : texts)
            all << t.Text;
        return all;
    }
    // Converts grid units to sheet pixels at the design's current zoom. At zoom 10, {20, 20}
    // becomes (200, 200).
    QPoint Px(TPoint g) const { return QPoint(g.X * d.Zoom, g.Y * d.Zoom); }

    Design d;
    SchemRender render;
    std::vector<SchemDrawnText> texts;
};

} // namespace

TEST_F(SchemRenderTest, PartLabelsAreDrawnInEngineeringFormatClearOfTheBodies) {
    const TPart& r = AddPart(d, ptResistor, {20, 20}, 6800);
    const TPart& c = AddPart(d, ptCapacitor, {40, 20}, 4.7e-6, false);
    const TPart& l = AddPart(d, ptInductor, {60, 20}, 0.33e-3);
    const QImage img = Sheet();
    // h is SchemUnit at this zoom. The pixel checks use it as the half-thickness of resistor and
    // inductor bodies.
    const int z = d.Zoom, h = SchemUnit(z);
    struct Expect {
        const TPart* part;
        const char* ref;
        const char* value;
        int bodyHalf;
    } cases[] = {
        {&r, "R1", "6.8k", h}, {&c, "C1", "4.7uF", (5 * z + 2) / 4}, {&l, "L1", "330uH", h}};
    for (const auto& e : cases) {
        const SchemDrawnText* ref = Find(e.ref);
        const SchemDrawnText* value = Find(e.value);
        ASSERT_TRUE(ref && value) << AllTexts().join(' ').toStdString();
        EXPECT_EQ(ref->Rotated, !e.part->IsHorizontal);
        EXPECT_EQ(value->Rotated, !e.part->IsHorizontal);
        // The texts are really painted, and neither overlaps the body.
        EXPECT_GT(InkIn(img, ref->Box), 5) << e.ref;
        EXPECT_GT(InkIn(img, value->Box), 5) << e.value;
        const QPoint at = Px(e.part->Pos);
        // The body spans three units either side of Pos along the part's axis and bodyHalf across
        // it. Horizontal parts run along x.
        const QRect body = e.part->IsHorizontal
                               ? QRect(QPoint(at.x() - 3 * z, at.y() - e.bodyHalf),
                                       QPoint(at.x() + 3 * z, at.y() + e.bodyHalf))
                               : QRect(QPoint(at.x() - e.bodyHalf, at.y() - 3 * z),
                                       QPoint(at.x() + e.bodyHalf, at.y() + 3 * z));
        EXPECT_FALSE(ref->Box.intersects(body)) << e.ref;
        EXPECT_FALSE(value->Box.intersects(body)) << e.value;
        EXPECT_FALSE(ref->Box.intersects(value->Box)) << e.ref;
    }
    // The vertical capacitor's labels sit beside it, the horizontal parts' above and below.
    EXPECT_LT(Find("C1")->Box.right(), Px(c.Pos).x());
    EXPECT_GT(Find("4.7uF")->Box.left(), Px(c.Pos).x());
    EXPECT_LT(Find("R1")->Box.bottom(), Px(r.Pos).y());
    EXPECT_GT(Find("6.8k")->Box.top(), Px(r.Pos).y());
}

TEST_F(SchemRenderTest, DriverShowsTheModifiedMarkOnlyBeyondItsTolerance) {
    TDriver& drv = d.CreateDriver();
    d.SetPosition(drv, TPoint{30, 30});
    struct Case {
        double gain;
        const char* ref;
    } cases[] = {{1.00005, "S1"}, {0.5, "S1m"}, {1.0, "S1"}, {2.0, "S1m"}};
    for (const auto& c : cases) {
        drv.Gain = c.gain;
        Sheet();
        EXPECT_TRUE(Find(c.ref)) << c.gain << ": " << AllTexts().join(' ').toStdString();
        EXPECT_EQ(texts.size(), 1u);
    }
    drv.PartNumber = "ND25FA-4";
    Sheet();
    // The part number is drawn with a leading "#".
    ASSERT_TRUE(Find("#ND25FA-4"));
    // Labels stand right of the cone, clear of the symbol and of each other.
    EXPECT_GT(Find("#ND25FA-4")->Box.left(), Px(drv.Pos).x() + 3 * d.Zoom);
    EXPECT_FALSE(Find("#ND25FA-4")->Box.intersects(Find("S1m")->Box));
}

TEST_F(SchemRenderTest, DriverWithAnAcousticFileCarriesTheBlueMark) {
    TDriver& drv = d.CreateDriver();
    d.SetPosition(drv, TPoint{30, 30});
    const QPoint at = Px(drv.Pos);
    // The mark is a thick blue arc just ahead of the cone, on the axis.
    const QRect ahead(at.x() + 3 * d.Zoom + 1, at.y() - 3, d.Zoom / 2 + 4, 7);
    auto blueIn = [&](const QImage& img) {
        int n = 0;
        for (int y = ahead.top(); y <= ahead.bottom(); ++y)
            for (int x = ahead.left(); x <= ahead.right(); ++x)
                n += Is(img.pixel(x, y), SchemColors::AcousticMark);
        return n;
    };
    // The mark appears with either an acoustic file name or the acoustic model flag. With neither,
    // no probe pixel has the mark colour.
    EXPECT_EQ(blueIn(Sheet()), 0);
    drv.AcouFile = "/measurements/room.frd";
    EXPECT_GT(blueIn(Sheet()), 4);
    drv.AcouFile.clear();
    drv.UseAcouModel = true;
    EXPECT_GT(blueIn(Sheet()), 4);
}

TEST_F(SchemRenderTest, OpenPartIsCutAndLabelledOnlyByItsReference) {
    TPart& r = AddPart(d, ptResistor, {20, 20}, 6800);
    r.PartNumber = "MOX-6K8";
    r.ActualValue = 6800;
    const QPoint at = Px(r.Pos);
    const int h = SchemUnit(d.Zoom);

    QImage img = Sheet();
    EXPECT_TRUE(Find("6.8k"));
    EXPECT_TRUE(Find("#MOX-6K8"));
    EXPECT_TRUE(IsDark(img.pixel(at.x(), at.y() - h))); // top edge of the body

    r.ValueState = vsOpen;
    img = Sheet();
    // Open removes the value and part-number texts, leaving only the reference.
    EXPECT_EQ(AllTexts(), QStringList{"R1"});
    // A white gap of 2 * Zoom across the middle; the body's ends remain.
    EXPECT_TRUE(IsWhite(img.pixel(at.x(), at.y() - h)));
    EXPECT_TRUE(IsWhite(img.pixel(at.x() + d.Zoom - 1, at.y() + h)));
    EXPECT_TRUE(IsDark(img.pixel(at.x() - 4 * h, at.y())));
    EXPECT_TRUE(IsDark(img.pixel(at.x() + 3 * h, at.y() - h)));

    r.ValueState = vsShort;
    img = Sheet();
    EXPECT_EQ(AllTexts(), QStringList{"R1"});
    // A 3-pixel bar along the axis through the body.
    for (int dy = -1; dy <= 1; ++dy)
        EXPECT_TRUE(IsDark(img.pixel(at.x(), at.y() + dy))) << dy;
}

TEST_F(SchemRenderTest, PinDotsSitOnEveryTerminal) {
    const TPart& r = AddPart(d, ptResistor, {20, 20}, 10, false);
    TDriver& drv = d.CreateDriver();
    d.SetPosition(drv, TPoint{40, 20});
    TPeq& blk = d.CreateActiveBlock(btFilter);
    d.SetPosition(blk, TPoint{60, 20});
    const TGround& g = AddGround(d, TPoint{80, 20});
    const TWire& w = AddWire(d, TPoint{90, 10}, TPoint{100, 10});
    d.SetPosition(d.Source, TPoint{110, 30});
    const QImage img = Sheet();
    // These are pins of every object kind: the two-pin part, the driver, the active block's four
    // pins, the ground point, both wire ends and the source.
    const TPoint pins[] = {r.Pin1,         r.Pin2,         drv.Pin1,        drv.Pin2, blk.InPlusPin,
                           blk.InMinusPin, blk.OutPlusPin, blk.OutMinusPin, g.Pos,    w.End1,
                           w.End2,         d.Source.Pin1,  d.Source.Pin2};
    for (const TPoint& pin : pins) {
        const QPoint c = Px(pin);
        // Radius 2: filled across the dot, in both directions, whatever the lead's direction.
        for (QPoint off : {QPoint(0, 0), QPoint(2, 0), QPoint(-2, 0), QPoint(0, 2), QPoint(0, -2),
                           QPoint(1, 1), QPoint(-1, -1)})
            EXPECT_TRUE(IsDark(img.pixel(c + off))) << pin.X << "," << pin.Y;
    }
    // A dot is small: three pixels off on both axes there is nothing around a wire end.
    EXPECT_TRUE(IsWhite(img.pixel(Px(w.End1) + QPoint(-1, -4))));
    EXPECT_TRUE(IsWhite(img.pixel(Px(w.End1) + QPoint(-4, 3))));
}

TEST_F(SchemRenderTest, StateColoursOfSelectionMenuAndOutlines) {
    TPart& a = AddPart(d, ptResistor, {20, 20}, 10);
    TPart& b = AddPart(d, ptResistor, {40, 20}, 10);
    const TPart& c = AddPart(d, ptResistor, {60, 20}, 10);
    a.Selected = true;
    const int h = SchemUnit(d.Zoom);
    auto topEdge = [&](const TPart& p) { return Px(p.Pos) + QPoint(0, -h); };

    SchemOverlay overlay;
    overlay.MenuObject = {okResistor, 1};
    // A copy of b is drawn as a floating outline ten units lower, and b itself stays in place.
    TPart ghost = b; // the outline of `b` following the pointer ten units lower
    overlay.Floating.push_back({&ghost, QPoint(0, 10 * d.Zoom)});
    overlay.SelectionBox = QRect(QPoint(100, 300), QPoint(400, 500));
    overlay.RubberFrame = QRect(QPoint(600, 300), QPoint(700, 400));
    overlay.Hover = {okResistor, 2};
    overlay.HoverColor = QColor(0, 128, 0);
    const QImage img = Sheet(overlay);

    // Selection, the menu object and hover each get their own colour. The hover colour comes from
    // the overlay's HoverColor, here green.
    EXPECT_TRUE(Is(img.pixel(topEdge(a)), SchemColors::Selected));
    EXPECT_TRUE(Is(img.pixel(topEdge(b)), SchemColors::MenuObject));
    EXPECT_TRUE(Is(img.pixel(topEdge(c)), QColor(0, 128, 0)));
    EXPECT_TRUE(Is(img.pixel(topEdge(b) + QPoint(0, 10 * d.Zoom)), SchemColors::Outline));
    // Labels take their part's colour; pin dots stay black.
    EXPECT_EQ(Find("R1")->Color, SchemColors::Selected);
    EXPECT_EQ(Find("R2")->Color, SchemColors::MenuObject);
    EXPECT_TRUE(Is(img.pixel(Px(a.Pin1)), SchemColors::PinDot));
    // The box frame is red and dotted: red and white alternate along its top edge.
    int red = 0, white = 0;
    // Along 200 pixels of the box's top edge, both colours must exceed 50 pixels. Neither a solid
    // line nor a missing one passes.
    for (int x = 150; x < 350; ++x) {
        const QRgb px = img.pixel(x, 300);
        red += Is(px, SchemColors::SelectionBox);
        white += IsWhite(px);
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(white, 50);
    int blue = 0;
    // Along 80 pixels of the rubber frame's left side, between 21 and 69 pixels are
    // outline-coloured, so the side is broken rather than solid or absent.
    for (int y = 310; y < 390; ++y)
        blue += Is(img.pixel(600, y), SchemColors::Outline);
    EXPECT_GT(blue, 20);
    EXPECT_LT(blue, 70);
    // The outline, the frame and the menu colour are not part of the design extents.
    EXPECT_EQ(render.LastExtents()->Bottom, render.ComputeExtents(d, d.Zoom)->Bottom);
    EXPECT_LT(render.LastExtents()->Bottom, 30);
}

TEST_F(SchemRenderTest, SheetBackgroundHasGridDotsAndABorderPicturesArePlain) {
    const QImage img = Sheet();
    const int z = d.Zoom;
    // The sheet is its grid size times the zoom plus two pixels for the border.
    const QSize size = SchemRender::SheetPixelSize(z);
    ASSERT_EQ(size, QSize(SheetWidth * z + 2, SheetHeight * z + 2));
    // A dot covers its grid point but not the pixel below it or half a unit to its right.
    EXPECT_TRUE(IsDark(img.pixel(1 * z, 1 * z)));
    EXPECT_TRUE(IsDark(img.pixel(254 * z, 127 * z)));
    EXPECT_TRUE(IsDark(img.pixel(77 * z, 64 * z)));
    EXPECT_TRUE(IsWhite(img.pixel(77 * z + z / 2, 64 * z)));
    EXPECT_TRUE(IsWhite(img.pixel(77 * z, 64 * z + 1)));
    EXPECT_TRUE(IsWhite(img.pixel(255 * z, 64 * z))); // no dot in the last column
    for (QPoint border : {QPoint(0, 300), QPoint(size.width() - 1, 300), QPoint(300, 0),
                          QPoint(300, size.height() - 1)})
        EXPECT_TRUE(IsDark(img.pixel(border))) << border.x() << "," << border.y();
    // Nothing left unpainted.
    EXPECT_EQ(img.pixel(size.width() - 2, size.height() - 2), qRgb(255, 255, 255));

    // The same sheet at another zoom rebuilds its dot strip.
    d.SetZoom(14);
    const QImage zoomed = Sheet();
    // At zoom 14 a dot sits at (42, 70) while (30, 70) is white. The dot strip drawn at zoom 10
    // was therefore not reused.
    EXPECT_TRUE(IsDark(zoomed.pixel(3 * 14, 5 * 14)));
    EXPECT_TRUE(IsWhite(zoomed.pixel(3 * 10, 5 * 14)));

    // A picture has no dots and no border.
    AddPart(d, ptResistor, {20, 20}, 10);
    SchemPicture pic(render, d, d.Zoom);
    const QImage plain = pic.ToImage();
    int dark = 0;
    // Row 14 is one unit down at zoom 14, which on a sheet would cross grid dots, and row 1 lies
    // next to where a border would be. No dark pixel in either row means the picture draws
    // neither.
    for (int x = 0; x < plain.width(); ++x)
        dark += IsDark(plain.pixel(x, 1)) + IsDark(plain.pixel(x, 14));
    EXPECT_EQ(dark, 0);
}

TEST_F(SchemRenderTest, ExtentsCoverEverySymbolAndLabelText) {
    EXPECT_FALSE(render.ComputeExtents(d, d.Zoom)); // nothing placed, not even the source
    const TPart& r = AddPart(d, ptResistor, {50, 40}, 10);
    std::optional<TRect> e = render.ComputeExtents(d, d.Zoom);
    ASSERT_TRUE(e);
    // The pin dots reach two pixels past the pins.
    EXPECT_EQ(e->Left, r.Pin1.X - 1);
    EXPECT_EQ(e->Right, r.Pin2.X + 1);
    EXPECT_LT(e->Top, r.Bounds.Top);       // the reference above
    EXPECT_GT(e->Bottom, r.Bounds.Bottom); // the value below

    TStext& t = d.CreateText("A label much longer than the resistor");
    render.SetLabelPosition(d, t, TPoint{50, 60});
    e = render.ComputeExtents(d, d.Zoom);
    ASSERT_TRUE(e);
    EXPECT_LE(e->Left, t.Bounds.Left);
    EXPECT_GE(e->Right, t.Bounds.Right);
    // The label is placed at y = 60, and its text reaches below 61.
    EXPECT_GE(e->Bottom, 61);
    // Painting accumulates exactly the same rectangle.
    Sheet();
    ASSERT_TRUE(render.LastExtents());
    EXPECT_EQ(*render.LastExtents(), *e);
    // "Fit all" of a 600 by 400 view works from those extents.
    const std::optional<FitAllView> fit = render.FitAll(d, QSize(600, 400));
    ASSERT_TRUE(fit);
    // FitAll takes the extents from the design itself and gives the same zoom as ComputeFitAll
    // applied to them directly.
    EXPECT_EQ(fit->Zoom, ComputeFitAll(*e, 600, 400).Zoom);
}

TEST_F(SchemRenderTest, CircuitBlockAreasInTheirThreeStyles) {
    TPart& member = AddPart(d, ptResistor, {30, 30}, 10);
    member.SubcktIndex = 0;
    auto block = std::make_unique<TSubCkt>();
    block->Parts.push_back(&member);
    // The block area covers 26..34 by 28..32 units around its member at (30, 30). inside is a
    // pixel just inside the area's top-left, clear of the member's body.
    block->Bounds = {26, 28, 34, 32};
    block->RefPoint = {30, 30};
    d.Blocks.push_back(std::move(block));
    TSubCkt& b = *d.Blocks[0];
    const QPoint inside = Px({27, 29}) + QPoint(3, 2);
    const QPoint topLeft = Px({26, 28});
    const int h = SchemUnit(d.Zoom);

    QImage img = Sheet();
    // Unselected, the area is filled and the member keeps its normal colour.
    EXPECT_TRUE(Is(img.pixel(inside), SchemColors::BlockArea));
    EXPECT_TRUE(Is(img.pixel(Px(member.Pos) + QPoint(0, -h)), SchemColors::Normal));

    b.Selected = true;
    img = Sheet();
    // Selected, the fill gives way to selection-coloured ink on white. In the 16-pixel square
    // inside the top-left corner, more than 20 pixels must be silver and more than 100 white.
    int silver = 0, white = 0;
    for (int x = topLeft.x() + 1; x < topLeft.x() + 17; ++x)
        for (int y = topLeft.y() + 1; y < topLeft.y() + 17; ++y) {
            silver += Is(img.pixel(x, y), SchemColors::Selected);
            white += IsWhite(img.pixel(x, y));
        }
    EXPECT_GT(silver, 20);
    EXPECT_GT(white, 100);

    b.Selected = false;
    SchemOverlay hover;
    hover.Hover = {okBlock, 0};
    img = Sheet(hover);
    // Hover draws the border 20 pixels along the top edge in the hover border colour, leaves the
    // inside white and colours the members.
    EXPECT_TRUE(Is(img.pixel(topLeft + QPoint(20, 0)), SchemColors::BlockHoverBorder));
    EXPECT_TRUE(IsWhite(img.pixel(inside)));
    EXPECT_TRUE(Is(img.pixel(Px(member.Pos) + QPoint(0, -h)), SchemColors::BlockHoverMembers));

    // Under the right-click menu the whole block's members turn red.
    SchemOverlay menu;
    menu.MenuObject = {okBlock, 0};
    img = Sheet(menu);
    EXPECT_TRUE(Is(img.pixel(Px(member.Pos) + QPoint(0, -h)), SchemColors::MenuObject));

    // Following the pointer: filled area and members in blue, shifted.
    SchemOverlay moving;
    // The floating block is shifted 20 units down, with its area still filled and its members
    // drawn in the outline colour.
    moving.Floating.push_back({&b, QPoint(0, 20 * d.Zoom)});
    img = Sheet(moving);
    EXPECT_TRUE(Is(img.pixel(inside + QPoint(0, 20 * d.Zoom)), SchemColors::BlockArea));
    EXPECT_TRUE(Is(img.pixel(Px(member.Pos) + QPoint(0, 20 * d.Zoom - h)), SchemColors::Outline));
}

TEST_F(SchemRenderTest, SourceLabelsAndPolarityMarks) {
    d.SetPosition(d.Source, TPoint{30, 30});
    const QPoint at = Px(d.Source.Pos);
    const int z = d.Zoom, h = SchemUnit(z);
    QImage img = Sheet();
    for (const char* s : {"Power", "Amp", "2.828Vrms", "1W (8 ohm)"})
        EXPECT_TRUE(Find(s)) << s;
    // Plus (red, with its upright) above, minus below.
    EXPECT_TRUE(Is(img.pixel(at.x() + z, at.y() - 3 * h), SchemColors::PlusMark));
    EXPECT_TRUE(Is(img.pixel(at.x() + z, at.y() - 3 * h - 3), SchemColors::PlusMark));
    EXPECT_TRUE(IsDark(img.pixel(at.x() + z, at.y() + 3 * h)));
    EXPECT_FALSE(Is(img.pixel(at.x() + z, at.y() + 3 * h - 3), SchemColors::PlusMark));
    // Inverting swaps the marks, so the plus-coloured mark moves below.
    d.Source.Inverted = true;
    img = Sheet();
    EXPECT_TRUE(Is(img.pixel(at.x() + z, at.y() + 3 * h), SchemColors::PlusMark));
    EXPECT_TRUE(IsDark(img.pixel(at.x() + z, at.y() - 3 * h)));
}

TEST_F(SchemRenderTest, LabelsAreMeasuredInTheirOwnSize) {
    // Point sizes map to pixels at the zoom: 8 points gives 11 at zoom 10 and 21 at zoom 20. Zero
    // is raised to 1, and a huge size ends at 2048.
    EXPECT_EQ(SchemFonts::LabelPixelSize(8, 10), 11); // 8 points at 96 pixels per inch
    EXPECT_EQ(SchemFonts::LabelPixelSize(8, 20), 21);
    EXPECT_EQ(SchemFonts::LabelPixelSize(0, 10), 1);
    EXPECT_EQ(SchemFonts::LabelPixelSize(1000000, 28), 2048);

    TStext& t = d.CreateText("Woofer");
    const QSize small = render.MeasureLabel(t, d.Zoom);
    t.FontSize = 16;
    const QSize big = render.MeasureLabel(t, d.Zoom);
    EXPECT_GT(small.width(), 20);
    // With FontSize set to 16, both sides must be more than 1.8 times the first measurement, so
    // measuring follows the label's own font size.
    EXPECT_GT(big.width(), small.width() * 18 / 10);
    EXPECT_GT(big.height(), small.height() * 18 / 10);

    render.SetLabelPosition(d, t, TPoint{40, 20});
    TStext expected = t;
    UpdateLabelBounds(expected, d.Zoom, big.width(), big.height());
    // SetLabelPosition stores the same bounds that UpdateLabelBounds gives from the label's
    // measured size, and it marks the design modified.
    EXPECT_EQ(t.Bounds, expected.Bounds);
    EXPECT_TRUE(d.Modified);

    // The drawn text covers what the bounds were measured from, centred on Pos.
    const QImage img = Sheet();
    const SchemDrawnText* drawn = Find("Woofer");
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->Box.size(), big);
    // Pos.X of 40 at zoom 10 is x = 400. The drawn box's centre may be one pixel off from
    // rounding.
    EXPECT_LE(std::abs(drawn->Box.center().x() - 400), 1);
    EXPECT_EQ(drawn->Color, LabelColor(NavyColor));
    EXPECT_GT(InkIn(img, drawn->Box), 20);

    // After a zoom change every label's bounds are measured again.
    d.SetZoom(20);
    render.RefreshLabelBounds(d);
    const QSize at20 = render.MeasureLabel(t, 20);
    UpdateLabelBounds(expected, 20, at20.width(), at20.height());
    // RefreshLabelBounds re-measures every label after a zoom change. The new bounds match
    // UpdateLabelBounds with the size measured at zoom 20.
    EXPECT_EQ(t.Bounds, expected.Bounds);
}

TEST_F(SchemRenderTest, TwoWayDesignReadsCleanly) {
    BuildTwoWay(d, render);
    const QImage img = Sheet();
    for (const char* s : {"C1", "4.7uF", "L1", "330uH", "R1", "6.8", "S1m", "#ND25FA-4", "L2",
                          "1.5mH", "C2", "22uF", "S2", "2.828Vrms", "Two-way crossover"})
        EXPECT_TRUE(Find(s)) << s;
    // No two texts overlap.
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(texts[i].Box.intersects(texts[j].Box))
                << texts[i].Text.toStdString() << " / " << texts[j].Text.toStdString();
    // Set VORN_SNAPSHOT_DIR to look at the result.
    const QByteArray dir = qgetenv("VORN_SNAPSHOT_DIR");
    // The files are written only when the variable is set. Their results are not checked.
    if (!dir.isEmpty()) {
        const QDir out(QString::fromLocal8Bit(dir));
        SchemPicture pic(render, d, d.Zoom);
        for (double scale : {1.0, 1.5})
            pic.ToImage(scale).save(out.filePath(QStringLiteral("two-way-%1.png").arg(scale)));
        SaveSnapshotFile(pic, out.filePath("two-way.pdf"), 1.5);
        SaveSnapshotFile(pic, out.filePath("two-way.svg"), 1.0);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out.filePath("two-way-print.pdf"));
        printer.setPageOrientation(QPageLayout::Landscape);
        PrintSnapshot(pic, &printer);
        img.copy(0, 0, 500, 320).save(out.filePath("sheet.png"));
    }
}
