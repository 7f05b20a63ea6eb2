#pragma once
// A tab button of the print dialog: a flat panel with a picture and a
// caption. It reports presses, releases and clicks with its index; the form
// decides its colours and picture.
#include <QPixmap>
#include <QWidget>

class ZPrintTab : public QWidget {
    Q_OBJECT
public:
    explicit ZPrintTab(QWidget *parent = nullptr);

    int index = 0;

    QString text() const { return m_text; }
    void setText(const QString &t);
    void setPicture(const QPixmap &p);
    QPixmap picture() const { return m_picture; }
    // Colour values, red in the low byte; the form reads BackColor back to
    // tell which tab is selected.
    quint32 BackColor() const { return m_back; }
    void setBackColor(quint32 value);
    quint32 ForeColor() const { return m_fore; }
    void setForeColor(quint32 value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void pressed(int index);
    void released(int index);
    void clicked(int index);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QString m_text;
    QPixmap m_picture;
    quint32 m_back = 0xFFFFFF;
    quint32 m_fore = 0;
    bool m_down = false;
};
