// The drawing area of the schematic: paints the design through the renderer and hands mouse,
// wheel and key events to the editor.
#pragma once

#include <QWidget>

namespace vorn {

class SchemEditor;
class TSchem;

class SchemSheet : public QWidget {
    Q_OBJECT
public:
    SchemSheet(TSchem& schem, QWidget* parent = nullptr);
    void SetEditor(SchemEditor* editor) { editor_ = editor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    TSchem& schem_;
    SchemEditor* editor_ = nullptr;
};

} // namespace vorn
