// "Vorn Options": the start-up update flags, hover hints and the geometric model.
#pragma once

#include <QDialog>

#include "app/Settings.h"

class QCheckBox;

namespace vorn {

class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    TOptionsForm(const VornSettings& settings, QWidget* parent = nullptr);

    /// Copies the check boxes into the settings.
    void StoreInto(VornSettings& settings) const;

    QCheckBox* cbPartsUpdate = nullptr;
    QCheckBox* cbAppUpdate = nullptr;
    QCheckBox* cbShowHints = nullptr;
    QCheckBox* cbGeoModel = nullptr;
};

} // namespace vorn
