/*
 * Checks the export of a schematic as a picture. A SchemPicture is built from a render, a design
 * and a zoom, and reports its size and image. Free functions then save it as a bitmap, PDF or SVG
 * file, copy it to the clipboard or print it. The fixture builds the two-way test design for each
 * test and gives each test a temporary folder for its files. The tests compare written files with
 * the picture's own sizes, and read PDF page sizes back from the MediaBox text. They also check
 * that failed outputs report an error and leave earlier files as they were.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPrinter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "SchemTestDesigns.h"
#include "editor/SchemPictures.h"

using namespace vorn;
using namespace vorn::test;

namespace {

class SchemPicturesTest : public ::testing::Test {
protected:
    // BuildTwoWay runs in the body, after both d and render are constructed, because it lays the
    // design out through that render.
    SchemPicturesTest() : render(TestSheetFont()) { BuildTwoWay(d, render); }

    QString Path(const QString& name) const { return dir.filePath(name); }
    // An unreadable file gives an empty array, so the startsWith checks on it fail instead of
    // crashing.
    static QByteArray ReadAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    Design d;
    SchemRender render;
    // QTemporaryDir deletes the folder and everything saved into it when the fixture is destroyed.
    QTemporaryDir dir;
};

/// Page size in points of a one-page PDF, from its MediaBox.
QSizeF PdfPageSize(const QByteArray& pdf) {
    // Only a box whose origin is 0 0 matches, and the first such box in the file wins. With no
    // match the result is an invalid QSizeF with negative sides, so the near-comparisons fail.
    const QRegularExpression box(
        QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])"));
    // fromLatin1 turns each byte into one character, so binary stream data does not stop the
    // search.
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
    if (!m.hasMatch())
        return QSizeF();
    return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

} // namespace

TEST_F(SchemPicturesTest, PictureIsTheExtentsWithThreeUnitsAroundAtTheZoom) {
    // Two zooms show that the size is the extents times the zoom, with three units of margin on
    // each side. For extents 10..50 wide at zoom 10, the width is (50 - 10 + 6) * 10 = 460 pixels.
    for (int zoom : {10, 14}) {
        SchemPicture pic(render, d, zoom);
        ASSERT_FALSE(pic.IsEmpty());
        const TRect e = pic.Extents();
        const QSize expected((e.Right - e.Left + 6) * zoom, (e.Bottom - e.Top + 6) * zoom);
        EXPECT_EQ(pic.Size(), expected) << zoom;
        // The sheet rectangle starts three units left of and above the extents, in sheet pixels at
        // that zoom.
        EXPECT_EQ(pic.SheetRect().topLeft(), QPoint((e.Left - 3) * zoom, (e.Top - 3) * zoom));
        // Each side is rounded separately. A 460-pixel width becomes 690 at 1.5 and 345 at 0.75.
        EXPECT_EQ(pic.ScaledSize(1.5),
                  QSize(qRound(expected.width() * 1.5), qRound(expected.height() * 1.5)));
        EXPECT_EQ(pic.ScaledSize(0.75),
                  QSize(qRound(expected.width() * 0.75), qRound(expected.height() * 0.75)));
    }
    // Each snapshot size maps to the scale factor that ScaledSize and SaveSnapshotFile take.
    EXPECT_EQ(SnapshotScale(SnapshotSize::Large), 1.5);
    EXPECT_EQ(SnapshotScale(SnapshotSize::AsShown), 1.0);
    EXPECT_EQ(SnapshotScale(SnapshotSize::ForumPost), 0.75);

    // Making pictures at another zoom leaves the design as it was.
    const TPoint screen = d.Parts[0]->ScreenPos;
    // Building a picture at zoom 20 and saving it must leave the design's own zoom and the parts'
    // screen positions untouched.
    SchemPicture other(render, d, 20);
    ASSERT_TRUE(SaveSnapshotFile(other, Path("z.png"), 1.0));
    EXPECT_EQ(d.Zoom, 10);
    EXPECT_EQ(d.Parts[0]->ScreenPos, screen);
}

TEST_F(SchemPicturesTest, EveryFormatIsWrittenAndReadsBackAtItsSize) {
    ASSERT_TRUE(dir.isValid());
    SchemPicture pic(render, d, d.Zoom);
    // The suffix of each name chooses the format in any letter case. The format field is what
    // QImageReader should detect from the written bytes.
    struct Case {
        const char* name;
        SnapshotSize size;
        const char* format; // as QImageReader names it; empty for PDF and SVG
    } cases[] = {
        {"large.jpg", SnapshotSize::Large, "jpeg"},
        {"shown.PNG", SnapshotSize::AsShown, "png"},
        {"forum.bmp", SnapshotSize::ForumPost, "bmp"},
        {"upper.JPEG", SnapshotSize::AsShown, "jpeg"},
        {"large.pdf", SnapshotSize::Large, ""},
        {"forum.Pdf", SnapshotSize::ForumPost, ""},
        {"vector.svg", SnapshotSize::Large, ""},
    };
    for (const auto& c : cases) {
        const QString path = Path(QString::fromLatin1(c.name));
        const double scale = SnapshotScale(c.size);
        QString error;
        ASSERT_TRUE(SaveSnapshotFile(pic, path, scale, &error))
            << c.name << ": " << error.toStdString();
        // The branch follows the upper-cased suffix, so "forum.Pdf" is checked as a PDF.
        const QString type = QFileInfo(path).suffix().toUpper();
        if (type == "PDF") {
            const QByteArray pdf = ReadAll(path);
            EXPECT_TRUE(pdf.startsWith("%PDF-")) << c.name;
            const QSizeF page = PdfPageSize(pdf);
            // One page of the scaled picture's size at 72 points per inch.
            EXPECT_NEAR(page.width(), pic.ScaledSize(scale).width(), 0.5) << c.name;
            EXPECT_NEAR(page.height(), pic.ScaledSize(scale).height(), 0.5) << c.name;
            // Requiring a line end after "/Type /Page" leaves out "/Type /Pages", so exactly one
            // page object must be present.
            EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"), 1) << c.name;
        } else if (type == "SVG") {
            // The vector picture is always the unscaled one.
            QSvgRenderer svg(path);
            ASSERT_TRUE(svg.isValid()) << c.name;
            // defaultSize is the unscaled picture size even though this case asks for Large.
            EXPECT_EQ(svg.defaultSize(), pic.Size());
            // The SVG is rasterised onto white at the picture's own size so that it can be
            // compared pixel by pixel with the bitmap.
            QImage shown(pic.Size(), QImage::Format_RGB32);
            shown.fill(Qt::white);
            QPainter p(&shown);
            svg.render(&p);
            p.end();
            // It draws the same schematic: ink where the bitmap has ink.
            const QImage bitmap = pic.ToImage(1.0);
            int both = 0, bitmapInk = 0;
            // Every second pixel in each direction is sampled. At least 90 percent of the bitmap's
            // dark samples must be non-white in the SVG rendering. That allows for anti-aliasing
            // while still catching a blank or misplaced drawing.
            for (int y = 0; y < bitmap.height(); y += 2)
                for (int x = 0; x < bitmap.width(); x += 2)
                    if (IsDark(bitmap.pixel(x, y))) {
                        ++bitmapInk;
                        both += !IsWhite(shown.pixel(x, y));
                    }
            EXPECT_GT(bitmapInk, 200);
            EXPECT_GT(both, bitmapInk * 9 / 10);
        } else {
            QImageReader reader(path);
            // QImageReader detects the format from the content, so this checks the encoder the
            // suffix chose, not just the file name.
            EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
            const QImage img = reader.read();
            ASSERT_FALSE(img.isNull()) << c.name;
            EXPECT_EQ(img.size(), pic.ScaledSize(scale)) << c.name;
            // More than 500 dark pixels shows that the schematic was drawn, not just a white image
            // of the right size.
            EXPECT_GT(InkIn(img, img.rect()), 500) << c.name;
        }
    }
}

TEST_F(SchemPicturesTest, FailuresLeaveExistingFilesAlone) {
    SchemPicture pic(render, d, d.Zoom);
    const QString path = Path("old.png");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous picture");
    }
    // A good save replaces the file whole.
    ASSERT_TRUE(SaveSnapshotFile(pic, path, 1.0));
    // The file now reads back as a PNG at the picture's size, so none of the old text remains in
    // front of it.
    EXPECT_EQ(QImageReader(path).size(), pic.Size());
    // The wildcard after ".png" matches any suffix appended to the name. A single match therefore
    // means old.png is the only such file.
    EXPECT_TRUE(QDir(dir.path()).entryList(QStringList{"*.png*"}, QDir::Files).size() == 1)
        << "no temporary file left behind";

    QString error;
    const QString unknown = Path("picture.emf");
    // An unknown suffix fails with an error that names it, and no file is created.
    EXPECT_FALSE(SaveSnapshotFile(pic, unknown, 1.0, &error));
    EXPECT_TRUE(error.contains("emf")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(unknown));

    error.clear();
    // A missing folder is not created. The save fails with a message instead.
    EXPECT_FALSE(SaveSnapshotFile(pic, Path("no/such/folder/pic.png"), 1.0, &error));
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    // A zero scale is refused. The earlier PNG still reads back at full size, so the failed save
    // left the target alone.
    EXPECT_FALSE(SaveSnapshotFile(pic, path, 0.0, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QImageReader(path).size(), pic.Size());

    // A design with nothing placed gives an empty picture, and every output refuses it. No PDF
    // appears, and both the clipboard copy and printing fail, even with a null printer.
    Design empty;
    SchemPicture none(render, empty, 10);
    EXPECT_TRUE(none.IsEmpty());
    error.clear();
    EXPECT_FALSE(SaveSnapshotFile(none, Path("empty.pdf"), 1.0, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(Path("empty.pdf")));
    EXPECT_FALSE(CopySnapshotBitmap(none, QGuiApplication::clipboard(), &error));
    EXPECT_FALSE(PrintSnapshot(none, nullptr, &error));
}

TEST_F(SchemPicturesTest, ClipboardTakesABitmapOrAVectorPictureWithABitmapBeside) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_TRUE(clipboard);
    SchemPicture pic(render, d, d.Zoom);
    QString error;

    // The bitmap copy is the picture at scale 1, so its size equals pic.Size().
    ASSERT_TRUE(CopySnapshotBitmap(pic, clipboard, &error)) << error.toStdString();
    const QImage bitmap = clipboard->image();
    EXPECT_EQ(bitmap.size(), pic.Size());
    EXPECT_GT(InkIn(bitmap, bitmap.rect()), 500);

    // The vector copy puts SVG under image/svg+xml and a bitmap into the same mime data, both at
    // the unscaled size. A target that cannot read SVG still gets an image.
    ASSERT_TRUE(CopySnapshotVector(pic, clipboard, &error)) << error.toStdString();
    const QMimeData* data = clipboard->mimeData();
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->hasFormat("image/svg+xml"));
    QSvgRenderer svg(data->data("image/svg+xml"));
    EXPECT_TRUE(svg.isValid());
    EXPECT_EQ(svg.defaultSize(), pic.Size());
    EXPECT_TRUE(data->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), pic.Size());

    // A null clipboard is refused with a message.
    EXPECT_FALSE(CopySnapshotVector(pic, nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
}

// PrintPageRect takes the page width, page height, a landscape flag and the picture size. The top
// margin is always page width / 9, for example 6600 / 9 = 733 in landscape. In portrait the
// picture is 4364 - 533 = 3831 wide, so a 2:1 picture is round(1915.5) = 1916 high. The two-point
// QRect is inclusive, hence the minus ones.
TEST(PrintLayout, PortraitAndLandscapePagesFollowTheMarginRules) {
    // Portrait 4800 x 6600: left 4800/9, right 4800 - 4800/11, top 4800/9.
    EXPECT_EQ(PrintPageRect(4800, 6600, false, QSize(300, 150)),
              QRect(QPoint(533, 533), QPoint(4364 - 1, 533 + 1916 - 1)));
    // Landscape 6600 x 4800: left 6600/11.
    EXPECT_EQ(PrintPageRect(6600, 4800, true, QSize(300, 150)), QRect(600, 733, 6000 - 600, 2700));
    // Exactly at the lowest bottom (H - H/11) the picture keeps the full width.
    const QRect full = PrintPageRect(1100, 1100, false, QSize(100, 100));
    // For a square 1100 page: 1100 / 9 = 122 on the left and top, and the right edge is 1100 - 100
    // = 1000. That gives 878, and 122 + 878 lands exactly on the lowest allowed bottom.
    EXPECT_EQ(full, QRect(122, 122, 878, 878));
    EXPECT_EQ(full.bottom() + 1, 1100 - 100);
}

TEST(PrintLayout, APictureTooTallForThePageKeepsItsProportions) {
    // Portrait 4800 x 6600, a picture four times as tall as wide: the bottom stops at
    // 6600 - 600 and the width shrinks to a quarter of the height, centred.
    const QRect r = PrintPageRect(4800, 6600, false, QSize(100, 400));
    // The available width is 3831, so a picture four times as tall would need 15324 rows. Instead
    // the height stops at 6000 - 533 = 5467 and the width becomes 5467 / 4 = 1366.75, rounded to
    // 1367.
    EXPECT_EQ(r.top(), 533);
    EXPECT_EQ(r.top() + r.height(), 6000);
    EXPECT_EQ(r.width(), 1367); // round((6000 - 533) / 4)
    // The picture is centred between the margins: (3831 - 1367) / 2 = 1232 on each side.
    EXPECT_EQ(r.left() - 533, 4364 - (r.left() + r.width()));
    // A zero page width or an empty picture size gives an empty rectangle.
    EXPECT_TRUE(PrintPageRect(0, 6600, false, QSize(10, 10)).isEmpty());
    EXPECT_TRUE(PrintPageRect(4800, 6600, false, QSize()).isEmpty());
}

TEST_F(SchemPicturesTest, PrintsOnOnePageInBothOrientations) {
    SchemPicture pic(render, d, d.Zoom);
    for (auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path =
            Path(orientation == QPageLayout::Portrait ? "portrait.pdf" : "landscape.pdf");
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(orientation);
        printer.setFullPage(true);
        printer.setResolution(600);
        // A4 at 600 pixels per inch: about 4958 by 7017 pixels.
        const bool landscape = orientation == QPageLayout::Landscape;
        // width() and height() already follow the orientation, so in landscape the A4 short side
        // is h.
        const int w = printer.width(), h = printer.height();
        ASSERT_NEAR(landscape ? h : w, 4958, 5);
        ASSERT_NEAR(landscape ? w : h, 7017, 5);
        // The expected layout is worked out from the printer's own pixel size. PrintSnapshot must
        // then succeed on that same printer.
        const QRect expected = PrintPageRect(w, h, landscape, pic.Size());
        // The two-way picture is wide enough for portrait but too tall for landscape, where it
        // is narrowed and centred.
        const int right = expected.left() + expected.width();
        const int bottom = expected.top() + expected.height();
        EXPECT_EQ(expected.top(), w / 9);
        if (landscape) {
            EXPECT_GT(expected.left(), w / 11);
            EXPECT_EQ(expected.left() - w / 11, w - w / 11 - right);
            EXPECT_EQ(bottom, h - h / 11);
        } else {
            EXPECT_EQ(expected.left(), w / 9);
            EXPECT_EQ(right, w - w / 11);
            EXPECT_LT(bottom, h - h / 11);
        }
        QString error;
        ASSERT_TRUE(PrintSnapshot(pic, &printer, &error)) << error.toStdString();
        const QByteArray pdf = ReadAll(path);
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        const QSizeF page = PdfPageSize(pdf); // A4 in points
        // A page 842 points wide only in landscape shows that the orientation reached the PDF.
        EXPECT_NEAR(page.width(), landscape ? 842 : 595, 1);
    }
}

TEST(SchemPicturesFarOff, ObjectsFarOffTheSheetAreDrawnSafelyAndRefusedAsPictures) {
    // Positions a damaged file may hold: drawing must neither overflow nor take forever.
    Design d;
    SchemRender render(TestSheetFont());
    AddPart(d, ptResistor, {10, 10}, 10);
    // Positions near the int limits, a block whose bounds span the whole int range and a label
    // with an enormous font size all feed the drawing and extents code.
    AddPart(d, ptCapacitor, {2000000000, -2000000000}, 1e-6, false);
    TPart& member = AddPart(d, ptInductor, {-2000000000, 2000000000}, 1e-3);
    member.SubcktIndex = 0;
    auto block = std::make_unique<TSubCkt>();
    block->Parts.push_back(&member);
    block->Bounds = {-2147483647, -2147483647, 2147483647, 2147483647};
    block->Selected = true;
    d.Blocks.push_back(std::move(block));
    TStext& t = d.CreateText("far");
    t.FontSize = 2000000000;
    render.SetLabelPosition(d, t, TPoint{-2147483647, -2147483647});

    // Painting the whole sheet still returns an image.
    const QImage sheet = RenderSheet(render, d);
    EXPECT_FALSE(sheet.isNull());
    // The extents are still computed and span millions of units. The picture below is built from
    // them.
    const std::optional<TRect> e = render.ComputeExtents(d, d.Zoom);
    ASSERT_TRUE(e);
    EXPECT_LT(e->Left, -1000000);
    EXPECT_GT(e->Right, 1000000);

    SchemPicture pic(render, d, d.Zoom);
    QTemporaryDir dir;
    // Each file format fails with "too large" in its message.
    for (const char* name : {"far.png", "far.pdf", "far.svg"}) {
        QString error;
        EXPECT_FALSE(SaveSnapshotFile(pic, dir.filePath(name), 1.0, &error)) << name;
        EXPECT_TRUE(error.contains("too large")) << error.toStdString();
    }
    QString error;
    // Both clipboard copies fail as well.
    EXPECT_FALSE(CopySnapshotVector(pic, QGuiApplication::clipboard(), &error));
    EXPECT_FALSE(CopySnapshotBitmap(pic, QGuiApplication::clipboard(), &error));
    // Printing scales any picture onto the page.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("far-print.pdf"));
    EXPECT_TRUE(PrintSnapshot(pic, &printer, &error)) << error.toStdString();
}
