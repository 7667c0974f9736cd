// Small drivers for the tuning dialog tests: typing into value fields and clicking arrows.
#pragma once

#include <QTest>
#include <QToolButton>

#include "controls/EditReal.h"
#include "controls/EditRealSpin.h"
#include "controls/Pcs.h"

namespace vorn::test {

/// Replaces the field's text by `keys` as the user types them (nothing committed yet).
inline void TypeInto(TEditReal* edit, const QString& keys) {
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, keys);
}

/// Types `keys` and presses Enter.
inline void TypeAndEnter(TEditReal* edit, const QString& keys) {
    TypeInto(edit, keys);
    QTest::keyClick(edit, Qt::Key_Return);
}

inline void ClickUp(TEditRealSpin* s) {
    QTest::mouseClick(s->Arrows()->UpButton(), Qt::LeftButton);
}
inline void ClickDown(TEditRealSpin* s) {
    QTest::mouseClick(s->Arrows()->DownButton(), Qt::LeftButton);
}
inline void ClickUp(TPcs* s) {
    QTest::mouseClick(s->Arrows()->UpButton(), Qt::LeftButton);
}
inline void ClickDown(TPcs* s) {
    QTest::mouseClick(s->Arrows()->DownButton(), Qt::LeftButton);
}

} // namespace vorn::test
