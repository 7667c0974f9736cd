// The recent-files list "VornMRU.ini": up to 12 design paths, most recent first, in section
// "MRU List" under the keys "1" to "12".
#pragma once

#include <QString>
#include <QStringList>

namespace vorn {

inline constexpr const char* MruFileName = "VornMRU.ini";
inline constexpr int MruCapacity = 12;

class MruList {
public:
    MruList() = default;
    /// Attaches the list to an INI file and reads it.
    explicit MruList(const QString& path);

    /// Reads the list: keys "1", "2"... up to the first missing or empty one.
    void Load();
    /// Writes all 12 keys, empty beyond the end of the list. False when writing failed.
    bool Save() const;

    /// Moves `path` to the top (removing an earlier entry of it) and cuts the list to 12.
    void Add(const QString& path);
    const QStringList& Items() const { return items_; }
    const QString& Path() const { return path_; }

private:
    QString path_;
    QStringList items_;
};

} // namespace vorn
