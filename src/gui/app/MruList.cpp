/*
 * Reads and writes the recent-files INI by hand. Load keeps the numbered keys of the one section
 * and then takes them in order from 1. Save rewrites every key through a save file. Add keeps the
 * in-memory list unique and within capacity. Changes made by Add reach the file only when Save is
 * called.
 */
#include "MruList.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <map>

namespace vorn {

namespace {

// The file is read and written by hand: QSettings would write the section as "[MRU%20List]"
// and read a path with a comma as a list.
const QString MruSection = QStringLiteral("MRU List");

} // namespace

MruList::MruList(const QString& path) : path_(path) {
    Load();
}

void MruList::Load() {
    items_.clear();
    if (path_.isEmpty())
        return;
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    std::map<int, QString> values;
    bool inSection = false;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Section names are compared trimmed and without regard to case. Any other section
        // switches reading off.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection =
                line.mid(1, line.size() - 2).trimmed().compare(MruSection, Qt::CaseInsensitive) ==
                0;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=', or with nothing before it, are skipped.
        if (!inSection || eq <= 0)
            continue;
        bool ok = false;
        const int key = line.left(eq).trimmed().toInt(&ok);
        // Non-numeric keys and keys outside 1..12 are ignored. A repeated key keeps its last
        // value.
        if (ok && key >= 1 && key <= MruCapacity)
            values[key] = line.mid(eq + 1).trimmed();
    }
    // The list stops at the first gap. Keys 1, 2 and 4 give two items.
    for (int i = 1; i <= MruCapacity; ++i) {
        const auto it = values.find(i);
        if (it == values.end() || it->second.isEmpty())
            break;
        items_ << it->second;
    }
}

bool MruList::Save() const {
    if (path_.isEmpty())
        return false;
    // QSaveFile replaces the file only on commit, so a failed write leaves the old list in place.
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out << '[' << MruSection << "]\n";
    for (int i = 1; i <= MruCapacity; ++i)
        out << i << '=' << (i <= items_.size() ? items_[i - 1] : QString()) << '\n';
    out.flush();
    return f.commit();
}

void MruList::Add(const QString& path) {
    // A path that would break the file's lines is not kept.
    if (path.isEmpty() || path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r')))
        return;
    // Matching is exact and case-sensitive.
    items_.removeAll(path);
    items_.prepend(path);
    while (items_.size() > MruCapacity)
        items_.removeLast();
}

} // namespace vorn
