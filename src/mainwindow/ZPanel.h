#pragma once
// A panel of the main window that reacts to the pointer: the menu titles,
// the drop-down items, the alphabet sets, the logo and the status panels.
// It reports presses, clicks and the pointer entering and leaving, and can
// be told its back and text colours directly (the hover and selected looks).
#include <QLabel>

class ZPanel : public QLabel {
    Q_OBJECT
public:
    explicit ZPanel(QWidget *parent = nullptr);

    void setColors(const QColor &back, const QColor &text);
    void setBold(bool bold);
    bool isBold() const { return font().bold(); }

    // Item panels of the drop-down keep their command number here.
    int command = -1;
    // Index in its control array.
    int index = 0;

signals:
    void pressed(int index);
    void clicked(int index);
    void entered(int index);
    void left(int index);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    bool m_down = false;
};
