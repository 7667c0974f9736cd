/*
 * A modal options dialog with one check box per setting, each initialised from the settings it is
 * given. The dialog never changes the settings itself; the caller copies the boxes back with
 * StoreInto. Its only button accepts.
 */
#include "OptionsForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

TOptionsForm::TOptionsForm(const VornSettings& settings, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Vorn Options"));
    auto* layout = new QVBoxLayout(this);
    // Boxes are added to the layout in call order, so they appear in the order they are made
    // below.
    auto makeBox = [&](const QString& caption, bool checked) {
        auto* box = new QCheckBox(caption, this);
        box->setChecked(checked);
        layout->addWidget(box);
        return box;
    };
    cbPartsUpdate =
        makeBox(QStringLiteral("Look for Parts updates on start"), settings.StartupParts);
    cbAppUpdate = makeBox(QStringLiteral("Look for Vorn update on start"), settings.StartupApp);
    cbShowHints = makeBox(QStringLiteral("Show  hints"), settings.ShowHints);
    cbGeoModel = makeBox(QStringLiteral("use Geometric model (for off-axis and driver positions)"),
                         settings.GeoModel);
    auto* buttons = new QDialogButtonBox(this);
    // The dialog has a single button, and it has the accept role.
    QPushButton* close = buttons->addButton(QStringLiteral("close"), QDialogButtonBox::AcceptRole);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}

// Only these four fields are written; every other setting is left as it was.
void TOptionsForm::StoreInto(VornSettings& settings) const {
    settings.StartupParts = cbPartsUpdate->isChecked();
    settings.StartupApp = cbAppUpdate->isChecked();
    settings.ShowHints = cbShowHints->isChecked();
    settings.GeoModel = cbGeoModel->isChecked();
}

} // namespace vorn
