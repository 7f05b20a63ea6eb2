/*
 * Shows the about box: a cocktail-glass picture drawn in code, an enlarged bold title, the version
 * text and a thanks panel that Command1 toggles. The constructor builds the widgets, sets fonts
 * and picture, wires the two buttons, then calls Form_Load for colours and version. Done and a
 * window close both unload the form.
 */
#include "frmAboutBox.h"
#include "Canvas.h"
#include "ui_frmAboutBox.h"

#include "ColorScheme.h"
#include "modZestora.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

using namespace modZestora;

namespace {
// The program's picture: a cocktail glass with a twist of lemon, drawn here
// so that the box needs no picture file.
QPixmap ProgramPicture(qreal dpr)
{
    // 96 by 120 logical pixels at the ratio the caller passes.
    QPixmap pm = transparentCanvas(QSize(96, 120), dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    const QColor glass(70, 110, 140);
    const QColor drink(236, 170, 60);
    // The drink in the bowl.
    QPainterPath liquid;
    // The drink is filled before the glass is outlined, so the outline lies on top; its triangle
    // sits inside the bowl's, below the rim (y 30 against 20).
    liquid.moveTo(20, 30);
    liquid.lineTo(76, 30);
    liquid.lineTo(48, 62);
    liquid.closeSubpath();
    p.fillPath(liquid, drink);
    // The glass: bowl, stem and foot.
    p.setPen(QPen(glass, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath bowl;
    bowl.moveTo(10, 20);
    bowl.lineTo(86, 20);
    bowl.lineTo(48, 64);
    bowl.closeSubpath();
    p.drawPath(bowl);
    p.drawLine(QPointF(48, 64), QPointF(48, 104));
    p.drawLine(QPointF(28, 108), QPointF(68, 108));
    // A lemon wheel on the rim.
    p.setPen(QPen(QColor(190, 160, 20), 2));
    p.setBrush(QColor(250, 225, 80));
    // The wheel's centre (78, 18) lies just above the rim's right end (86, 20), so the wheel
    // overlaps the rim.
    p.drawEllipse(QPointF(78, 18), 12, 12);
    p.setPen(QPen(QColor(255, 250, 210), 1.5));
    // Four lines turned in 45-degree steps give eight spokes through the centre.
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(78, 18);
        p.rotate(45.0 * i);
        p.drawLine(QPointF(-9, 0), QPointF(9, 0));
        p.restore();
    }
    return pm;
}
} // namespace

frmAboutBox::frmAboutBox(QWidget *parent) : ZForm(parent), m_ui(std::make_unique<Ui::frmAboutBox>())
{
    m_ui->setupUi(this);
    QFont title = m_ui->lblTitle->font();
    // The title is one and a half times the form's font size.
    title.setPointSizeF(title.pointSizeF() * 1.5);
    title.setBold(true);
    m_ui->lblTitle->setFont(title);
    QFont bold = m_ui->lblThanksTitle->font();
    bold.setBold(true);
    m_ui->lblThanksTitle->setFont(bold);
    // The form's pixel ratio at construction sets the picture's resolution.
    m_ui->picLogo->setPixmap(ProgramPicture(devicePixelRatioF()));
    connect(m_ui->Command1, &QPushButton::clicked, this, &frmAboutBox::Command1_Click);
    connect(m_ui->Done, &QPushButton::clicked, this, &frmAboutBox::Done_Click);
    // Called after setupUi, so the colour scheme reaches the widgets it created.
    Form_Load();
}

frmAboutBox::~frmAboutBox() = default;

void frmAboutBox::Form_Load()
{
    ApplyColorScheme(this);
    m_ui->lblVer->setText(QStringLiteral("Version 6.0u"));
}

void frmAboutBox::Command1_Click()
{
    // isVisibleTo(this) reads the panel's own shown state, so the toggle works even while the form
    // itself is hidden.
    if (m_ui->Thanks->isVisibleTo(this)) {
        m_ui->Thanks->hide();
        m_ui->Command1->setText(tr("&Thanks To..."));
    } else {
        m_ui->Thanks->show();
        m_ui->Command1->setText(tr("&Done"));
    }
}

void frmAboutBox::Done_Click() { Unload(); }

void frmAboutBox::closeRequested() { Done_Click(); }
