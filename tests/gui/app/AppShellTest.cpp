/*
 * Checks the application shell's file-backed pieces in temporary folders: the settings file and
 * its one/zero flags, and the startup check that honours and clears NoAppRestart. It also covers
 * the recent-files list and its capacity, the support folder from VORN_SUPPORT_DIR, and the
 * one-time copy of examples. Each test reads back what it wrote, fixing both the file text and the
 * parsed values.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/MruList.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "app/SupportDir.h"
#include "gui/QtPrint.h"

using namespace vorn;

namespace {

// A missing or unreadable file gives an empty string instead of a failure, so callers compare text
// directly.
QString ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void WriteText(const QString& path, const QByteArray& text) {
    QFile f(path);
    // ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes on after
    // a failed open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST(AppShell, SettingsRoundTripWithOneAndZero) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(SettingsFileName));
    // A missing file gives the defaults.
    VornSettings s = ReadSettings(path);
    EXPECT_FALSE(s.StartupApp);
    EXPECT_TRUE(s.FirstTime);
    EXPECT_TRUE(s.ShowHints);
    EXPECT_FALSE(s.GeoModel);
    EXPECT_FALSE(s.NoAppRestart);
    EXPECT_EQ(s.LastAUpDate, 0.0);

    s.StartupApp = true;
    s.StartupParts = true;
    s.LastAUpDate = 45123.75;
    s.FirstTime = false;
    s.ShowHints = false;
    s.GeoModel = true;
    ASSERT_TRUE(WriteSettings(path, s));
    const QString text = ReadText(path);
    // The check is by substring, so the order of keys and sections in the file does not matter,
    // only that flags appear as 1 or 0 under their sections.
    for (const char* line :
         {"[Updates]", "StartupApp=1", "StartupParts=1", "LastAUpDate=45123.75", "NoAppRestart=0",
          "[FirstTime]", "FirstTime=0", "[Options]", "ShowHints=0", "GeoModel=1"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
    const VornSettings back = ReadSettings(path);
    EXPECT_TRUE(back.StartupApp);
    EXPECT_EQ(back.LastAUpDate, 45123.75);
    EXPECT_FALSE(back.FirstTime);
    EXPECT_FALSE(back.ShowHints);
    EXPECT_TRUE(back.GeoModel);
    // StartupParts is written, never read.
    EXPECT_FALSE(back.StartupParts);
}

TEST(AppShell, ANoAppRestartStartEndsAtOnceAndClearsTheFlag) {
    QTemporaryDir dir;
    const QString support = dir.path() + QLatin1Char('/');
    WriteText(support + QString::fromLatin1(SettingsFileName),
              "[Updates]\nNoAppRestart=1\n[Options]\nShowHints=0\n");
    VornSettings s;
    // The first call sees NoAppRestart=1 and asks to stop, rewriting the file with the flag
    // cleared while ShowHints=0 stays. The second call then lets startup proceed.
    EXPECT_TRUE(CheckAbortStartup(support, s));
    EXPECT_FALSE(ReadSettings(support + QString::fromLatin1(SettingsFileName)).NoAppRestart);
    EXPECT_FALSE(ReadSettings(support + QString::fromLatin1(SettingsFileName)).ShowHints);
    EXPECT_FALSE(CheckAbortStartup(support, s));
}

TEST(AppShell, RecentFilesMoveToTheTopWithoutDuplicates) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(MruFileName));
    MruList mru(path);
    EXPECT_TRUE(mru.Items().isEmpty());
    for (int i = 1; i <= 14; ++i)
        mru.Add(QStringLiteral("/d/%1.dxo").arg(i));
    // Fourteen adds leave /d/14.dxo first and /d/3.dxo last, so twelve entries remain and the two
    // oldest were dropped. This agrees with the "12=" key written later.
    ASSERT_EQ(mru.Items().size(), MruCapacity);
    EXPECT_EQ(mru.Items().first(), QStringLiteral("/d/14.dxo"));
    EXPECT_EQ(mru.Items().last(), QStringLiteral("/d/3.dxo"));
    mru.Add(QStringLiteral("/d/9.dxo"));
    EXPECT_EQ(mru.Items().first(), QStringLiteral("/d/9.dxo"));
    EXPECT_EQ(mru.Items().count(QStringLiteral("/d/9.dxo")), 1);
    EXPECT_EQ(mru.Items().size(), MruCapacity);
    const QStringList before = mru.Items();
    mru.Add(QStringLiteral("/d/9.dxo"));
    EXPECT_EQ(mru.Items(), before);

    // Written in full with empty places, read back up to the first empty key.
    MruList small(path);
    small.Add(QStringLiteral("/a b/one.dxo"));
    small.Add(QStringLiteral("/c/two.dxo"));
    ASSERT_TRUE(small.Save());
    const QString text = ReadText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("[MRU List]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1=/c/two.dxo")));
    EXPECT_TRUE(text.contains(QStringLiteral("2=/a b/one.dxo")));
    EXPECT_TRUE(text.contains(QStringLiteral("12=")));
    EXPECT_EQ(MruList(path).Items(), (QStringList{"/c/two.dxo", "/a b/one.dxo"}));
    // Only the [MRU List] section counts, and entries are ordered by key number, not file order.
    // Reading stops at the empty key 3, so /y.dxo is ignored, and the comma in a path survives.
    WriteText(path, "[Other]\n1=/no.dxo\n[MRU List]\n2=/b,c.dxo\n1=/x.dxo\n3=\n4=/y.dxo\n");
    EXPECT_EQ(MruList(path).Items(), (QStringList{"/x.dxo", "/b,c.dxo"}));
}

TEST(AppShell, SupportFolderFromTheEnvironmentWithItsSubFolders) {
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("support/Vorn"));
    qputenv("VORN_SUPPORT_DIR", root.toUtf8());
    QString error;
    const QString support = ResolveSupportDir(&error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(support, root + QLatin1Char('/'));
    for (const char* sub : {"Examples", "CircuitBlocks", "Update", "BoundaryFiles"})
        EXPECT_TRUE(QFileInfo(support + QString::fromLatin1(sub)).isDir()) << sub;

    // A folder that cannot be made is reported.
    WriteText(dir.filePath(QStringLiteral("file")), "x");
    qputenv("VORN_SUPPORT_DIR", dir.filePath(QStringLiteral("file/Vorn")).toUtf8());
    // A plain file named "file" stands where a folder is needed, so creating file/Vorn fails and
    // an empty path comes back with the message.
    EXPECT_TRUE(ResolveSupportDir(&error).isEmpty());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Could not create \""))) << error.toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral("\" folder!")));
    qunsetenv("VORN_SUPPORT_DIR");
}

TEST(AppShell, ExamplesAreInstalledOnceIntoAnEmptyFolder) {
    QTemporaryDir dir;
    const QString support = dir.path() + QLatin1Char('/');
    QDir(support).mkpath(QStringLiteral("Examples"));
    // VORN_SOURCE_DIR is a string macro joined to the literal at compile time. Its examples folder
    // supplies the files to copy.
    const QString source = QStringLiteral(VORN_SOURCE_DIR "/examples");
    const int copied = InstallExamples(support, source);
    EXPECT_GT(copied, 0);
    EXPECT_TRUE(QFileInfo::exists(support + QStringLiteral("Examples/data/Woofer165.frd")));
    // Once there is something, nothing is copied again, and nothing is overwritten.
    QFile::remove(support + QStringLiteral("Examples/data/Tweeter25.frd"));
    WriteText(support + QStringLiteral("Examples/data/Woofer165.frd"), "mine");
    // The Examples folder is no longer empty, so nothing is copied. The removed file stays missing
    // and the local Woofer165.frd keeps its text.
    EXPECT_EQ(InstallExamples(support, source), 0);
    EXPECT_EQ(ReadText(support + QStringLiteral("Examples/data/Woofer165.frd")),
              QStringLiteral("mine"));
}
