// The main window with the core's file readers and writers behind its file commands.
#include <gtest/gtest.h>

#include <QFile>

#include "app/FileServices.h"
#include "editor/SchemFileCommands.h"
#include "files/DesignFile.h"
#include "files/EmbeddedData.h"
#include "gui/editor/SchemWindowFixture.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// Each test starts from the main window with the file services installed in the constructor, so
// OpenDesign goes through the real design readers.
class FileServicesTest : public SchemWindowFixture {
protected:
    FileServicesTest() { InstallFileServices(*schem); }
    std::string File(const char* name) const { return support.filePath(name).toStdString(); }
    // Copies the named file from the examples data folder into the test's support folder and
    // returns the destination path, which a driver can then reference.
    std::string CopyExample(const char* name) const {
        const QString to = support.filePath(QString::fromLatin1(name));
        QFile::copy(QStringLiteral(VORN_SOURCE_DIR "/examples/data/") + QString::fromLatin1(name),
                    to);
        return to.toStdString();
    }
};

TEST_F(FileServicesTest, OpensSavedDesignsAndKeepsTheDesignWhenAFileIsBroken) {
    Design d;
    TDriver& v = d.CreateDriver();
    d.SetPosition(v, {130, 60});
    v.FrdFile = CopyExample("Tweeter25.frd");
    v.ZmaFile = CopyExample("Tweeter25.zma");
    d.SetPosition(d.Source, {110, 60});
    CollectingSink sink;
    // The saved design holds one driver whose FRD and ZMA entries point at the copied example
    // files.
    ASSERT_TRUE(SaveDesignFile(d, File("tw.dxo"), sink));

    ASSERT_TRUE(schem->Files().OpenDesign(QString::fromStdString(File("tw.dxo"))));
    ASSERT_EQ(D().Drivers.size(), 1u);
    // Once the design is opened, the driver's FRD path is resolved inside the data folder that
    // belongs to the opened design file.
    EXPECT_EQ(D().Drivers[0]->FrdFile, DataFolderOf(File("tw.dxo")) + "Tweeter25.frd");
    EXPECT_NE(D().Drivers[0]->FrdRe[600], 10000.0);
    EXPECT_EQ(schem->windowTitle(), QStringLiteral("Vorn4 -- tw.dxo"));

    QFile bad(QString::fromStdString(File("bad.dxo")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The file holds only two header lines, so the reader must reject it.
    bad.write("1 //VoltageSource\r\n7 //Lines\r\n");
    bad.close();
    QString first, second;
    {
        // Opening a broken file shows two message boxes in turn. Each is answered with Ok and has
        // its text captured: the first is the failure notice and the second carries a message.
        ScriptedModalRunner runner;
        AnswerBox(runner, QMessageBox::Ok, &first);
        AnswerBox(runner, QMessageBox::Ok, &second);
        EXPECT_FALSE(schem->Files().OpenDesign(QString::fromStdString(File("bad.dxo"))));
        EXPECT_TRUE(runner.Done());
    }
    EXPECT_EQ(first, QStringLiteral("FileOpen failed"));
    EXPECT_FALSE(second.isEmpty());
    // The failed open leaves the design and window title from the previous successful open
    // unchanged.
    EXPECT_EQ(D().Drivers.size(), 1u);
    EXPECT_EQ(schem->windowTitle(), QStringLiteral("Vorn4 -- tw.dxo"));
}

} // namespace
