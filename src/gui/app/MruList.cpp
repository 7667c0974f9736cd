#include "MruList.h"

#include <QSettings>

namespace vorn {

namespace {
const QString MruSection = QStringLiteral("MRU List");
}

MruList::MruList(const QString& path) : path_(path) {
    Load();
}

void MruList::Load() {
    items_.clear();
    if (path_.isEmpty())
        return;
    QSettings ini(path_, QSettings::IniFormat);
    ini.beginGroup(MruSection);
    for (int i = 1; i <= MruCapacity; ++i) {
        const QString v = ini.value(QString::number(i)).toString();
        if (v.isEmpty())
            break;
        items_ << v;
    }
}

bool MruList::Save() const {
    if (path_.isEmpty())
        return false;
    QSettings ini(path_, QSettings::IniFormat);
    ini.beginGroup(MruSection);
    for (int i = 1; i <= MruCapacity; ++i)
        ini.setValue(QString::number(i), i <= items_.size() ? items_[i - 1] : QString());
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

void MruList::Add(const QString& path) {
    if (path.isEmpty())
        return;
    items_.removeAll(path);
    items_.prepend(path);
    while (items_.size() > MruCapacity)
        items_.removeLast();
}

} // namespace vorn
