#pragma once
// A spin button beside a text box: two small arrow buttons that report
// UpClick and DownClick. With a buddy it steps the buddy's whole number
// itself, between the minimum and the maximum (the card counts).
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

class ZUpDown : public QWidget {
    Q_OBJECT
public:
    explicit ZUpDown(QWidget *parent = nullptr);

    void setBuddy(QLineEdit *buddy, int minimum, int maximum);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void UpClick();
    void DownClick();

private:
    void step(int delta);
    QToolButton *m_up;
    QToolButton *m_down;
    QPointer<QLineEdit> m_buddy;
    int m_min = 0;
    int m_max = 0;
};
