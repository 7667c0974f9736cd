// "PEQ element Tuning": the sections, gain, delay, section count and DSP rate of one PEQ block.
// Every change is written into the block, its response recomputed and the circuit recalculated.
#pragma once

#include <array>
#include <cstdint>

#include "editor/TuningDialogBase.h"
#include "model/Peq.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QSpinBox;

namespace vorn {

class TBQExportForm;
class TEditRealSpin;

class TBQForm : public TuningDialogBase {
    Q_OBJECT
public:
    // Limits of the controls: Hz, dB, seconds.
    static constexpr double MinFreq = 5.0, MaxFreq = 20000.0, DefaultFreq = 1000.0;
    /// A Q of 0 gives no section at all (its poles reach the unit circle); above 0.01 every section
    /// the dialog can set is stable, so a section never bypasses itself out of reach.
    static constexpr double MinQ = 0.01, MaxQ = 20.0, DefaultQ = 1.0;
    static constexpr double MinSectionDb = -25.0, MaxSectionDb = 25.0;
    static constexpr double MinGainDb = -50.0, MaxGainDb = 50.0;
    static constexpr double MinDelay = -0.1, MaxDelay = 0.1;
    /// A tenth of a sample period at 48 ksps.
    static constexpr double DelayStep = 2.083333333333e-06;
    static constexpr double MinInherentDelay = 5.2083333e-06, MaxInherentDelay = 0.1;
    /// Rates of the items of the sample-rate list, in order.
    static constexpr std::array<int32_t, 3> SampleRates{48000, 96000, 192000};

    TBQForm(TuningHost& host, TBQExportForm& exportForm, QWidget* parent = nullptr);

    /// Shows the dialog for a PEQ block of the design (one of design().ActiveBlocks).
    void Open(TPeq& block);
    /// The block being tuned, or nullptr when none is (or it has left the design).
    TPeq* Block() const;

    /// Section-type byte of an item of the type lists, and the item showing a byte (-1 for a
    /// byte no item produces).
    static uint8_t SectionTypeOfItem(int item);
    static int ItemOfSectionType(uint8_t type);
    /// Item of the sample-rate list for a stored rate; a rate without an item shows as the first.
    static int ItemOfSampleRate(int32_t rate);

    /// "View/Export BiQuads": the coefficients of the block's sections as text in the export
    /// window.
    void btnExportClick();

    QLabel* stRef;
    /// Sections 1 to 10 at indices 0 to 9.
    std::array<QGroupBox*, MaxBiQuads> gbSection{};
    std::array<TEditRealSpin*, MaxBiQuads> ersF{};
    std::array<TEditRealSpin*, MaxBiQuads> ersQ{};
    std::array<TEditRealSpin*, MaxBiQuads> ersdB{};
    std::array<QComboBox*, MaxBiQuads> cob{};
    /// Checked: the section is bypassed (UnBypassed false).
    std::array<QCheckBox*, MaxBiQuads> cbBypass{};
    /// Block gain in dB (stored linear).
    TEditRealSpin* ersGain;
    TEditRealSpin* ersDelay;
    /// The DSP hardware's own delay: shown nowhere and never changed by the dialog.
    TEditRealSpin* ersDelayInh;
    QSpinBox* seNumSections;
    QComboBox* ddboxSR;
    /// The DSP model number is kept with the block but used by nothing: a disabled, empty list.
    QComboBox* cobDspModel;
    /// Hidden: multiply section 1's numerator by the block gain in the export.
    QCheckBox* cbGainInSection1;
    QPushButton* btnExport;

private:
    TEditRealSpin* createSpinner(double lo, double hi, const QString& units, bool engUnits);
    QGroupBox* createSection(int n);
    void buildLayout();

    void Fill(const TPeq& b);
    /// Shows the first NumSections sections and, within each, the controls its type and bypass
    /// state use.
    void ApplyVisibility();
    /// Writes every control into the block, recomputes its response and recalculates.
    void Changed();
    void StoreInto(TPeq& b) const;

    TBQExportForm& exportForm_;
    std::array<QFormLayout*, MaxBiQuads> sectionForms_{};
    TPeq* block_ = nullptr;
    bool filling_ = false;
};

} // namespace vorn
