/*
 * Builds and runs the pop-up menus of the sheet: the menu for an object, the menu for empty sheet
 * and the menu for a selected box. Each menu is parented to the TSchem window, owned by a
 * unique_ptr and run through the current modal runner. The chosen action is then sent to
 * SchemEditor. The object menu stores the item in each action's data, while the other two compare
 * caption text with SpaceMenuCaptions and BoxMenuCaptions.
 */
#include "SchemMenus.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <memory>
#include <vector>

#include "Schem.h"
#include "SchemEditor.h"
#include "controls/ModalRunner.h"
#include "model/EditTypes.h"

namespace vorn {

namespace {

// Stored as an int in each action's data and cast back after the menu closes, so captions can
// change without breaking the dispatch.
enum class PartItem {
    Tune,
    Dissolve,
    Rotate,
    Normal,
    Short,
    Open,
    Invert,
    Mute,
    Zoom,
    CenterHere,
    Move,
    Delete,
    CopyPaste,
    Cancel,
};

struct ItemDef {
    PartItem Item;
    const char* Caption;
};

/// The items shown for a kind, in menu order.
std::vector<ItemDef> PartItems(int kind, bool downward) {
    // Ground and wire get no Tune. "downward" decides only where Tune goes: first when the menu
    // opens below the pointer, last when it opens above, so in both cases it is the item nearest
    // the pointer.
    const bool part = IsPartKind(kind);
    const bool tune = kind != okGround && kind != okWire;
    std::vector<ItemDef> items;
    if (tune && downward)
        items.push_back({PartItem::Tune, "Tune"});
    if (kind == okBlock)
        items.push_back({PartItem::Dissolve, "Change Block to separate parts"});
    if (part) {
        items.push_back({PartItem::Rotate, "Rotate"});
        items.push_back({PartItem::Normal, "Normal"});
        items.push_back({PartItem::Short, "Short"});
        items.push_back({PartItem::Open, "Open"});
    }
    if (kind == okSource || kind == okDriver || kind == okActive)
        items.push_back({PartItem::Invert, "Invert/normal"});
    if (kind == okDriver)
        items.push_back({PartItem::Mute, "Mute/unmute"});
    items.push_back({PartItem::Zoom, "Zoom"});
    items.push_back({PartItem::CenterHere, "Center here"});
    items.push_back({PartItem::Move, "Move"});
    if (kind != okSource)
        items.push_back({PartItem::Delete, "Delete"});
    if (kind != okSource && kind != okLabel && kind != okBlock)
        items.push_back({PartItem::CopyPaste, "Copy+Paste"});
    items.push_back({PartItem::Cancel, "cancel"});
    if (tune && !downward)
        items.push_back({PartItem::Tune, "Tune"});
    return items;
}

void Fill(QMenu& menu, const std::vector<ItemDef>& items) {
    // The menu is cleared first, because RunPartMenu fills the same menu a second time when it
    // flips upward.
    menu.clear();
    for (const ItemDef& def : items) {
        QAction* a = menu.addAction(QString::fromLatin1(def.Caption));
        a->setData(static_cast<int>(def.Item));
    }
}

// Delete-on-close is turned off so the menu is not deleted on close and the caller's unique_ptr
// remains its only deleter.
QMenu* MakeMenu(SchemEditor& editor) {
    auto* menu = new QMenu(editor.Schem());
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    return menu;
}

} // namespace

// Gives the captions of the downward menu in menu order, without building a menu.
QStringList PartMenuCaptions(int kind, bool downward) {
    QStringList out;
    for (const ItemDef& def : PartItems(kind, downward))
        out << QString::fromLatin1(def.Caption);
    return out;
}

void RunPartMenu(SchemEditor& editor, const ObjectRef& object, QPoint pixel, QPoint globalPos) {
    std::unique_ptr<QMenu> menu(MakeMenu(editor));
    Fill(*menu, PartItems(object.Kind, true));
    // Below the pointer, unless the menu measured from 12 pixels above that point would pass
    // the bottom of the screen; then above it, with "Tune" moved to the end.
    QPoint at = globalPos + QPoint(0, 15);
    const QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const int height = menu->sizeHint().height();
    // With globalPos.y 1000, a 300-pixel menu and a screen bottom of 1079: 1015 - 12 + 300 = 1303
    // > 1079, so the menu is refilled upward and its top goes to 1000 - 15 - the new height.
    if (screen && at.y() - 12 + height > screen->geometry().bottom()) {
        Fill(*menu, PartItems(object.Kind, false));
        at = globalPos - QPoint(0, 15 + menu->sizeHint().height());
    }
    // The object is recorded only while the menu runs and is cleared afterwards, whatever was
    // chosen.
    editor.SetMenuObject(object);
    QAction* chosen = CurrentModalRunner().ExecMenu(*menu, at);
    editor.SetMenuObject(ObjectRef{});
    // A dismissed menu returns before the switch, so no command runs.
    if (!chosen)
        return;
    switch (static_cast<PartItem>(chosen->data().toInt())) {
    case PartItem::Tune:
        editor.TuneCmd(object);
        break;
    case PartItem::Dissolve:
        editor.DissolveCmd(object);
        break;
    case PartItem::Rotate:
        // Rotate and Move first pick the object up at the clicked pixel, so it then follows the
        // pointer as in a move.
        editor.PickUp(object, pixel);
        editor.RotateCmd(object);
        break;
    case PartItem::Normal:
        editor.ValueStateCmd(object, vsValue);
        break;
    case PartItem::Short:
        editor.ValueStateCmd(object, vsShort);
        break;
    case PartItem::Open:
        editor.ValueStateCmd(object, vsOpen);
        break;
    case PartItem::Invert:
        editor.InvertCmd(object);
        break;
    case PartItem::Mute:
        editor.MuteCmd(object);
        break;
    case PartItem::Zoom:
        editor.EnterZoomTool();
        break;
    case PartItem::CenterHere:
        editor.Schem()->CentreOn(editor.MenuPoint);
        break;
    case PartItem::Move:
        editor.PickUp(object, pixel);
        break;
    case PartItem::Delete:
        editor.DeleteCmd(object);
        break;
    case PartItem::CopyPaste:
        editor.CopyPasteCmd(object);
        break;
    case PartItem::Cancel:
        editor.SelectClick();
        break;
    }
}

// Matches by caption text. A dismissed menu returns without any command, and any caption other
// than the first three calls SelectClick.
void RunSpaceMenu(SchemEditor& editor, QPoint globalPos) {
    std::unique_ptr<QMenu> menu(MakeMenu(editor));
    for (const QString& caption : SpaceMenuCaptions)
        menu->addAction(caption);
    QAction* chosen = CurrentModalRunner().ExecMenu(*menu, globalPos);
    if (!chosen)
        return;
    const QString c = chosen->text();
    if (c == SpaceMenuCaptions[0])
        editor.Schem()->FitAll();
    else if (c == SpaceMenuCaptions[1])
        editor.EnterZoomTool();
    else if (c == SpaceMenuCaptions[2])
        editor.Schem()->CentreOn(editor.MenuPoint);
    else
        editor.SelectClick();
}

void RunBoxMenu(SchemEditor& editor, QPoint globalPos) {
    std::unique_ptr<QMenu> menu(MakeMenu(editor));
    for (const QString& caption : BoxMenuCaptions)
        menu->addAction(caption);
    QAction* chosen = CurrentModalRunner().ExecMenu(*menu, globalPos);
    // A dismissed menu gives an empty text that matches no caption, so here dismissing also calls
    // SelectClick, unlike in RunSpaceMenu.
    const QString c = chosen ? chosen->text() : QString();
    if (c == BoxMenuCaptions[0])
        editor.MoveGroupCmd();
    else if (c == BoxMenuCaptions[1])
        editor.CopyPasteGroupCmd();
    else if (c == BoxMenuCaptions[2])
        editor.DeleteGroupCmd();
    else
        editor.SelectClick();
}

} // namespace vorn
