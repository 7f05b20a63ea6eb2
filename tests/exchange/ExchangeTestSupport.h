#pragma once
// Shared by the exchange tests: a small recipe fixture, a stand-in for the
// main window's drink list, and an HTTP server on 127.0.0.1 that serves
// what a test tells it to.
#include "IDrinkList.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// Five drinks: two marked, one without a category, one with blanks around
// its name, and a recipe of two lines.
inline QString exchangeFixtureSql()
{
    return QStringLiteral(R"SQL(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 24)
INSERT INTO Glassware (GlassID, Name, Notes) SELECT i, 'Glass ' || i, '' FROM n;
INSERT INTO Build (id, Name) VALUES (1, 'Shaken'), (2, 'Stirred');
INSERT INTO Garnish (id, Name) VALUES (1, 'Lime Wheel');
INSERT INTO DrinkTypes (TypeID, Type) VALUES (0, 'Unknown / Other'), (1, 'Classic'), (2, 'Sours');
INSERT INTO Ingredients (ID, Ingredient) VALUES (1, 'Gin'), (2, 'Lime Juice'), (3, 'Simple Syrup'), (4, 'Tequila');
INSERT INTO Drinks (ID, Name, GlassType, Description, BuildID, GarnishID, Marked) VALUES
  (1, 'Gimlet', 1, 'Shake with ice.' || char(13, 10) || 'Strain into a chilled glass.', 1, 1, 1),
  (2, 'Margarita', 7, 'Shake and strain.', 1, NULL, 0),
  (3, 'Aviation', 1, 'Stir.', 2, NULL, 1),
  (4, '  Spaced Name  ', 3, 'Build.', NULL, NULL, 0),
  (5, 'Daiquiri', 1, 'Shake.', 1, 1, 0);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (1, 1), (1, 2), (2, 2), (4, 1), (5, 2), (5, 2);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
  (1, 1, 1, '2 oz', '6 cl', 2), (1, 2, 2, '3/4 oz', '2.25 cl', 0.75),
  (2, 4, 1, '2 oz', '6 cl', 2), (2, 2, 2, '1 oz', '3 cl', 1), (2, 3, 3, '1/2 oz', '1.5 cl', 0.5),
  (3, 1, 1, '2 oz', '6 cl', 2), (5, 2, 1, '1 oz', '3 cl', 1);
)SQL");
}

// The main window's list as the export dialog reads it.
class FakeDrinkList : public IDrinkList {
public:
    QList<DrinkListRow> rows;
    int Rows() const override { return static_cast<int>(rows.size()); }
    QString TextMatrix(int row, int col) const override
    {
        if (row < 0 || row >= rows.size())
            return QString();
        return col == 0 ? QString::number(rows[row].id) : col == 1 ? rows[row].name : QString();
    }
};

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

// Answers GET requests by path (as sent, escapes and all). A route may
// never answer (for timeouts); unknown paths get 404 unless a fallback is
// set. Connections close after each answer.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    struct Route {
        int status = 200;
        QByteArray body;
        bool hang = false;     // accept, never answer
        bool noLength = false; // no Content-Length: the body ends with the connection
    };

    LocalHttpServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            qFatal("the test server cannot listen");
    }
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
    }
    void route(const QString &path, const Route &r) { m_routes.insert(path, r); }
    void route(const QString &path, const QByteArray &body, int status = 200)
    {
        Route r;
        r.status = status;
        r.body = body;
        m_routes.insert(path, r);
    }
    void setFallback(const Route &r) { m_fallback = r; m_hasFallback = true; }
    const QStringList &requested() const { return m_requested; }
    void close() { m_server.close(); }

private slots:
    void accept()
    {
        while (QTcpSocket *s = m_server.nextPendingConnection()) {
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s]() { serve(s); });
        }
    }

private:
    void serve(QTcpSocket *s)
    {
        QByteArray &buf = m_buffers[s];
        buf += s->readAll();
        if (!buf.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> first = buf.left(buf.indexOf("\r\n")).split(' ');
        const QString path = first.size() > 1 ? QString::fromLatin1(first[1]) : QString();
        m_requested << path;
        Route r;
        if (m_routes.contains(path))
            r = m_routes.value(path);
        else if (m_hasFallback)
            r = m_fallback;
        else {
            r.status = 404;
            r.body = "not here";
        }
        if (r.hang)
            return;
        const QByteArray reason = r.status == 200 ? "OK" : r.status == 404 ? "Not Found" : "Error";
        QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reason + "\r\n";
        if (!r.noLength)
            head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        s->write(head + r.body);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    Route m_fallback;
    bool m_hasFallback = false;
    QStringList m_requested;
};
