// "Tune Driver": one loudspeaker driver's data files (response, acoustic effect, impedance) and
// where their phase comes from, its sensitivity offset, delay, polarity, mute state and name, and
// the tools around it (response tails, saving the modified response, the FRD/ZMA editor, the
// geometry setup, the parts catalogue). Every change is written into the driver at once and the
// circuit recalculated.
#pragma once

#include <functional>
#include <string>

#include "base/MessageSink.h"
#include "editor/SchemFonts.h"
#include "editor/TuningDialogBase.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace vorn {

struct TDriver;
class TEditRealSpin;
class THilbertConfig;

/// Titles and filters of the driver dialog's file dialogs.
inline constexpr const char* FrdDialogTitle = "Select FRD file for this driver";
inline constexpr const char* FrdDialogFilter = "FRD response files (*.frd)";
inline constexpr const char* ZmaDialogTitle = "Select ZMA file for this driver";
inline constexpr const char* ZmaDialogFilter = "ZMA impedance files (*.zma)";
inline constexpr const char* SaveModFrdTitle = "Save modified Response FRD file";
inline constexpr const char* SaveModFrdFilter = "Driver Response file (*.frd)";

/// Name-field texts of a driver without a file of the kind.
inline constexpr const char* NoFrdText = "(default flat 70dB sens)";
inline constexpr const char* NoAcousticText = "(--none--)";
inline constexpr const char* NoZmaText = "(default 8ohm resistive)";

class TEditDrvForm : public TuningDialogBase {
    Q_OBJECT
public:
    /// Limits of the spinners: sensitivity offset in dB, delay as a path length in inches.
    static constexpr double MinDb = -110.0, MaxDb = 110.0;
    static constexpr double MinDelayInches = -394.0, MaxDelayInches = 394.0;
    /// Ids of the two choices of rgFRD and rgZMA.
    enum PhaseSource { psMeasured = 0, psDerived = 1 };

    explicit TEditDrvForm(TuningHost& host, QWidget* parent = nullptr);
    ~TEditDrvForm() override;

    /// Fills every control from driver `driverIndex` of the design and shows the dialog; an
    /// index outside the driver list does nothing.
    void EditDriver(int driverIndex);
    /// Reloads every control from the driver without firing their change handlers.
    void RefreshFromDriver();
    /// The edited driver, or nullptr when DriverIndex is outside the driver list.
    TDriver* Driver() const;

    /// Loads the driver's response from `path` with the phase source rgFRD shows, then
    /// recalculates. A file that cannot be loaded leaves the driver as it was (after the
    /// loaders' messages); returns false then.
    bool LoadFrdForDriver(const std::string& path);
    /// Loads the driver's impedance likewise; `resetPhaseSource` first returns rgZMA to "as
    /// measured".
    bool LoadZmaForDriver(const std::string& path, bool resetPhaseSource);
    /// A file the FRD/ZMA editor has just saved becomes the driver's response (measured phase;
    /// the acoustic effect stays, no off-axis set and no companion impedance are looked up).
    void LoadFrdFromEditor(const std::string& path);
    /// A file the FRD/ZMA editor has just saved becomes the driver's impedance (measured phase).
    void LoadZmaFromEditor(const std::string& path);
    /// A file the FRD/ZMA editor has just saved becomes the driver's acoustic effect; when it
    /// cannot be loaded the previous effect stays.
    void LoadAcousticFromEditor(const std::string& path);

    /// Index of the edited driver in the design's driver list.
    int DriverIndex = -1;

    /// Tools outside this dialog, filled by start-up when they exist. Each gets DriverIndex.
    /// Without one, its button tells the user the tool is not available.
    std::function<void(int driverIndex)> OpenFrdZmaEditor;
    std::function<void(int driverIndex)> OpenGeometrySetup;
    std::function<void(int driverIndex)> FindDriverPart;
    /// Called after the driver's FRD file changed (its off-axis set may have changed), so the
    /// geometry setup can refresh its driver list and its off-axis choice.
    std::function<void(int driverIndex)> OffAxisDataChanged;

    THilbertConfig& TailsDialog() { return *tails_; }

    QLabel* stRefDes;
    QFrame* pnRefDesColor;
    QLineEdit* Edit1;
    QCheckBox* cbInvert;
    QCheckBox* cbMute;
    /// "modify sensitivity": clicking it sets ersDB to 0.
    QLabel* stDB;
    TEditRealSpin* ersDB;
    /// "modify delay": clicking it sets ersDelay to 0.
    QLabel* stDelay;
    TEditRealSpin* ersDelay;
    /// The file panel, hidden for a driver with a part number.
    QFrame* pnFiles;
    QLabel* stFRD;
    QPushButton* btnFRDLoad;
    QGroupBox* rgFRD;
    QRadioButton* rbFrdMeasured;
    QRadioButton* rbFrdDerived;
    QLabel* stAcous;
    QPushButton* btnAcousLoad;
    QLabel* stZMA;
    QPushButton* btnZMALoad;
    QGroupBox* rgZMA;
    QRadioButton* rbZmaMeasured;
    QRadioButton* rbZmaDerived;
    QPushButton* btnSaveModFRD;
    QPushButton* btnFRDZMAfromText;
    QPushButton* bbtnBaffleConfig;
    QPushButton* btnFindPN;
    QPushButton* btnValuesOnly;
    /// Catalogue information of a driver with a part number.
    QFrame* pPartNumber;
    QLabel* StaticText4;
    QPlainTextEdit* Memo1;
    QLabel* pbPix;
    QPushButton* btnOK;

    /// Pixels per grid unit of the symbol in pbPix.
    static constexpr int PictureZoom = 16;

protected:
    bool CloseBlocked() const override { return modalStep_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TEditRealSpin* createDbSpinner();
    TEditRealSpin* createDelaySpinner();
    QPushButton* createButton(const QString& text);
    QGroupBox* createPhaseChoice(const QString& title, QRadioButton*& measured,
                                 QRadioButton*& derived, void (TEditDrvForm::*handler)(int));
    QFrame* createFilePanel();
    void buildLayout();

    /// The loads without refreshing or recalculating; false (driver unchanged) on failure.
    bool LoadFrd(TDriver& drv, const std::string& path, MessageSink& sink);
    bool LoadZma(TDriver& drv, const std::string& path, bool resetPhaseSource, MessageSink& sink);
    /// Asks for a file to open; empty when cancelled.
    QString AskOpenFile(const char* title, const char* filter, const char* suffix,
                        const std::string& current);
    /// Controls and picture from the driver, then sheet redraw and recalculation.
    void Written();
    void ShowFileNames(const TDriver& drv);
    void DrawPicture(const TDriver& drv);
    /// Runs a modal step (message or tool) with the controls disabled.
    void RunModalStep(const std::function<void()>& step);

    void Edit1Edited(const QString& text);
    void cbInvertClick(bool checked);
    void cbMuteClick(bool checked);
    void ersDBValChange(double db);
    void ersDelayValChange(double inches);
    void btnFRDLoadClick();
    void rgFRDClick(int id);
    void btnAcousLoadClick();
    void btnZMALoadClick();
    void rgZMAClick(int id);
    void btnSaveModFRDClick();
    void btnFRDZMAfromTextClick();
    void bbtnBaffleConfigClick();
    void btnFindPNClick();
    void btnValuesOnlyClick();

    THilbertConfig* tails_;
    SchemFonts fonts_;
    QString lastFolder_;
    bool modalStep_ = false;
};

} // namespace vorn
