// "Filter Configuration": alignment, kind, order, turn frequency, bandwidth, gain and delay of an
// analog filter block. Every change is written into the block, its response recomputed and the
// circuit recalculated.
#pragma once

#include <array>
#include <cstdint>

#include "editor/TuningDialogBase.h"
#include "model/Peq.h"

class QComboBox;
class QLabel;

namespace vorn {

class TEditRealSpin;

class TFilterForm : public TuningDialogBase {
    Q_OBJECT
public:
    // Limits of the controls: Hz, dB, seconds.
    static constexpr double MinTurnFreq = 0.1, MaxTurnFreq = 100000.0, DefaultTurnFreq = 1000.0;
    static constexpr int MinOrder = 1, MaxOrder = 40;
    static constexpr double MinGainDb = -100.0, MaxGainDb = 100.0;
    static constexpr double MinDelay = -0.1, MaxDelay = 0.1;
    /// A tenth of a sample period at 48 ksps.
    static constexpr double DelayStep = 2.083333333333e-06;
    static constexpr double MinBandwidth = 1.0, MaxBandwidth = 40000.0, DefaultBandwidth = 100.0;
    /// FilterShape of the items of the type list, in order.
    static constexpr std::array<uint8_t, 3> ShapeOfItem{fsButterworth, fsBessel, fsLinkwitzRiley};

    explicit TFilterForm(TuningHost& host, QWidget* parent = nullptr);

    /// Shows the dialog for a filter block of the design (one of design().ActiveBlocks).
    void Open(TPeq& block);
    /// The block being tuned, or nullptr when none is (or it has left the design).
    TPeq* Block() const;

    /// Item of the type list for a stored FilterShape (anything but Bessel and Linkwitz-Riley
    /// shows as Butterworth) and of the shape list for a stored FilterKind (anything but
    /// high-pass and band-pass shows as low-pass).
    static int ItemOfShape(uint8_t filterShape);
    static int ItemOfKind(uint8_t filterKind);

    QLabel* stRef;
    TEditRealSpin* ersTF;
    TEditRealSpin* ersOrder;
    /// "Butterworth", "Bessel", "Linkwitz-Riley": the block's FilterShape.
    QComboBox* cobFilterType;
    /// "Low Pass", "High Pass", "Bandpass": the block's FilterKind.
    QComboBox* cobFilterShape;
    TEditRealSpin* ersGain;
    TEditRealSpin* ersDelay;
    QLabel* stBW;
    TEditRealSpin* ersBW;

private:
    TEditRealSpin* createSpinner(double lo, double hi, const QString& units);
    void buildLayout();

    void Fill(const TPeq& b);
    /// Bessel forces low-pass and locks the shape list; Linkwitz-Riley steps the order by two;
    /// the bandwidth shows for a band-pass only.
    void ApplyTypeRules();
    /// Linkwitz-Riley orders are even: an odd order is raised by one.
    void EvenOrderForLinkwitzRiley();
    void cobFilterTypeChange();
    void cobFilterShapeChange();
    void ersOrderValChange();
    /// Writes every control into the block, recomputes its response and recalculates.
    void Changed();

    TPeq* block_ = nullptr;
    bool filling_ = false;
};

} // namespace vorn
