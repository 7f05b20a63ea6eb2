#pragma once
// A tab button of the drink editor: a flat panel with a picture and a
// caption that reports clicks and the pointer entering and leaving. The form
// decides its colours and picture (normal, selected, hover).
#include <QColor>
#include <QPixmap>
#include <QWidget>

class ZTabButton : public QWidget {
    Q_OBJECT
public:
    explicit ZTabButton(QWidget *parent = nullptr);

    int index = 0; // position in the row of tab buttons

    QString text() const { return m_text; }
    void setText(const QString &t);
    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap &p);
    // The colour values (red in the low byte) the form gave; the form reads
    // BackColor back to tell which tab is current.
    quint32 BackColor() const { return m_backValue; }
    void setBackColor(quint32 value);
    quint32 ForeColor() const { return m_foreValue; }
    void setForeColor(quint32 value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void clicked(int index);
    void entered(int index);
    void left(int index);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    QString m_text;
    QPixmap m_picture;
    quint32 m_backValue = 0;
    quint32 m_foreValue = 0;
    bool m_down = false;
};
