/*
 * Sets up a throwaway CUPS server in a temporary directory, prints one bill through it and reads
 * the text back from the PDF that comes out. The order in initTestCase() matters: tools and rights
 * are checked first, then the configuration is written, the server started, CUPS_SERVER set and
 * the queue added. Where the machine lacks something the test needs, it is skipped; once the
 * server answers, problems count as failures. The finished PDF lands outside the temporary
 * directory, so it is noted and removed at the end.
 */
#include "platform/system_printing.h"
#include "printing/invoice_print_service.h"
#include "printing/pdf_tools.h"
#include "printing/print_data.h"
#include "printing/print_fixtures.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>
#include <utility>

// Prints a bill through a real CUPS queue: a private cupsd (its own configuration, socket and port,
// so the machine's printers are neither used nor touched) with a cups-pdf queue, reached the way the
// application reaches any installed printer.

namespace test_cups_printing {

namespace {
const QString kQueue = QStringLiteral("dormek-test-pdf");
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
// Used for two waits in turn: first for the PDF to appear, then for it to be complete.
constexpr int kPrintBoundMs = 60000;

// Runs a tool to its end and returns its output, with the error stream merged in so that a failure
// message can quote it. exitCode, when given, receives the tool's own code, or -1 after a crash.
QString runTool(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(30000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// Where cups-pdf writes: its "Out" setting, ${HOME} being the submitting user's home.
QString cupsPdfOutputDir()
{
    // Stands when the configuration cannot be opened or has no "Out" line. A commented "#Out" line
    // does not match, and of several matching lines the last one counts.
    QString out = QStringLiteral("${HOME}/PDF");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QByteArray &raw : conf.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith(QLatin1String("Out ")))
                out = line.mid(4).trimmed();
        }
    }
    // The test itself submits the job, so its own home directory is the right one: with a home of
    // /root, "${HOME}/PDF" becomes /root/PDF.
    return out.replace(QLatin1String("${HOME}"), QDir::homePath());
}

// Gives paths that include the directory, without looking into subdirectories. A directory that
// does not exist yet gives an empty set, so the caller can poll before the first job has created
// it.
QSet<QString> pdfsIn(const QString &dir)
{
    QSet<QString> files;
    QDirIterator it(dir, {QStringLiteral("*.pdf")}, QDir::Files);
    while (it.hasNext())
        files.insert(it.next());
    return files;
}
} // namespace

class TestCupsPrinting : public QObject
{
    Q_OBJECT
    QTemporaryDir cupsDir;
    // Declared after cupsDir and therefore destroyed before it, so the server is gone when its
    // directory is deleted.
    QProcess cupsd;
    FakeBackend *backend = nullptr;
    QString socketPath;
    // PDFs made by the print, kept here for cleanupTestCase() to delete.
    QStringList written;

    void writeFile(const QString &name, const QString &text)
    {
        // Closed, and so flushed, when the function returns; cupsd is started after both of its
        // files are written.
        QFile file(cupsDir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Given a list of directories, findExecutable() looks there and not in PATH, where the
        // sbin directories are often missing for ordinary users.
        const QString cupsdPath = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (cupsdPath.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin")}).isEmpty())
            QSKIP("CUPS is not installed (scripts/install-deps.sh installs cups and cups-client)");
        if (!QFileInfo::exists(kBackend) || !QFileInfo::exists(kPpd))
            QSKIP("the cups-pdf printer is not installed (scripts/install-deps.sh installs printer-driver-cups-pdf)");
        if (!PdfTools::available())
            QSKIP("poppler-utils are not installed");
        if (geteuid() != 0)
            QSKIP("cupsd cannot run the cups-pdf backend for this user: the backend runs only under a cupsd started "
                  "as root (it is installed for root alone), and this test runs without root");
        QVERIFY(cupsDir.isValid());
        // The directories that cups-files.conf names below; they have to exist before cupsd
        // starts.
        for (const char *sub : {"spool", "cache", "state", "log"})
            QVERIFY(QDir(cupsDir.path()).mkpath(QString::fromLatin1(sub)));
        // Listening without a port number lets the system pick a free one. The probe is closed
        // again before cupsd starts, since cupsd has to bind the same port.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        socketPath = cupsDir.filePath(QStringLiteral("cups.sock"));
        // With no authentication and "Allow all" for the administration pages, lpadmin can add the
        // queue without a password prompt, which nobody would be there to answer.
        writeFile(QStringLiteral("cupsd.conf"),
                  QStringLiteral("Listen %1\nListen 127.0.0.1:%2\nLogLevel warn\nWebInterface No\nBrowsing Off\n"
                                 "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                      .arg(socketPath)
                      .arg(port));
        const QString d = cupsDir.path();
        // One arg() call fills all the places marked %1, so spool, cache, state and logs end up
        // under the temporary directory. ServerBin and DataDir still point to the installed CUPS,
        // which supplies the filters and the cups-pdf backend.
        writeFile(QStringLiteral("cups-files.conf"),
                  QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                                 "TempDir %1/spool\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                 "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                 "Printcap %1/printcap\nUser lp\nGroup lp\nSystemGroup root\nSandboxing relaxed\n")
                      .arg(d));
        // In the foreground, so that the test owns the process and ends it.
        cupsd.setProcessChannelMode(QProcess::MergedChannels);
        cupsd.start(cupsdPath, {QStringLiteral("-f"), QStringLiteral("-c"), cupsDir.filePath(QStringLiteral("cupsd.conf")),
                                QStringLiteral("-s"), cupsDir.filePath(QStringLiteral("cups-files.conf"))});
        if (!cupsd.waitForStarted(10000))
            QSKIP(qPrintable(QStringLiteral("cupsd could not be started: ") + cupsd.errorString()));
        QElapsedTimer clock;
        clock.start();
        // A started process is not yet a listening one; the socket file shows that clients can
        // connect. The loop also ends after 15 seconds or when cupsd exits by itself, which is why
        // the file is tested once more below.
        while (!QFileInfo::exists(socketPath) && clock.elapsed() < 15000 && cupsd.state() == QProcess::Running)
            spinEventLoop(100);
        if (!QFileInfo::exists(socketPath)) {
            const QString log = QString::fromUtf8(cupsd.readAll());
            QSKIP(qPrintable(QStringLiteral("cupsd did not come up: ") + log));
        }
        // Every CUPS client of this process (Qt's printer support, the printer listing) talks to it.
        qputenv("CUPS_SERVER", socketPath.toUtf8());
        int code = 0;
        // "-E" stands after "-p", where lpadmin takes it as "enable the queue and accept jobs";
        // before it, the same letter asks for encryption.
        const QString added = runTool(QStringLiteral("lpadmin"), {QStringLiteral("-h"), socketPath, QStringLiteral("-p"), kQueue,
                                                                  QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                                                                  QStringLiteral("-P"), kPpd, QStringLiteral("-E"),
                                                                  // cups-pdf takes PostScript; poppler's cairo renderer keeps
                                                                  // the text of the embedded fonts readable on the way.
                                                                  QStringLiteral("-o"), QStringLiteral("pdftops-renderer-default=pdftocairo")},
                                      &code);
        // A failure, not a skip: the server is running by now, so the queue has to be accepted.
        // The tool's own output is the message.
        QVERIFY2(code == 0, qPrintable(added));

        backend = startSharedBackend(this);
        QVERIFY(backend);
    }

    void cleanupTestCase()
    {
        for (const QString &file : std::as_const(written))
            QFile::remove(file);
        // The process may never have been started, when initTestCase() skipped, or may have ended
        // by itself. A running one gets 10 seconds to stop in order before it is killed.
        if (cupsd.state() == QProcess::Running) {
            cupsd.terminate();
            if (!cupsd.waitForFinished(10000))
                cupsd.kill();
        }
        // The socket is of no use once the server has ended, so CUPS clients in this process must
        // not be sent there any more.
        qunsetenv("CUPS_SERVER");
    }

    void billPrintsThroughACupsQueue()
    {
        // The queue is an installed printer like any other, with its address in the service.
        const Outcome<QList<SystemPrinter>> listed = awaitTask(SystemPrinting::instance().listPrinters());
        QVERIFY(listed.ok());
        const QList<SystemPrinter> printers = *listed.value;
        const auto found = std::find_if(printers.begin(), printers.end(),
                                        [](const SystemPrinter &p) { return p.name == kQueue; });
        QVERIFY2(found != printers.end(), "the cups-pdf queue is not listed");
        QVERIFY2(found->url.contains(kQueue), qPrintable(found->url));
        // Saved exactly as listed, so that the print finds the queue and goes straight to it.
        // Without a match the service would open the print dialog, and nobody is there to answer
        // it.
        InvoicePrintService::saveDefaultPrinter(found->name, found->url);

        const QString outDir = cupsPdfOutputDir();
        // cups-pdf names the file after the job (the same name in every fresh cupsd): a new one is newer.
        const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
        backend->on("POST", QString::fromLatin1(PrintData::kPath), FakeResponse::json(200, Json{{"data", orderPayload()}}));
        const Outcome<bool> out = awaitTask(InvoicePrintService::printPosInvoice(QStringLiteral("ord-55"), QStringLiteral("invoice"), 76.2));
        // True means that the job was handed over. The PDF is made later by other processes, hence
        // the polling below.
        QCOMPARE(out.value, std::optional<bool>(true));

        // cups-pdf writes the job's PDF once the filters have run.
        QElapsedTimer clock;
        clock.start();
        QString pdf;
        // Looks every quarter of a second for a file that is not empty and is no older than one
        // second before the print. With a print at 10:00:05, a file from 10:00:04 on counts and
        // one left by an earlier run does not.
        while (pdf.isEmpty() && clock.elapsed() < kPrintBoundMs) {
            const QSet<QString> now = pdfsIn(outDir);
            for (const QString &file : now) {
                if (QFileInfo(file).lastModified() >= started && QFileInfo(file).size() > 0)
                    pdf = file;
            }
            if (pdf.isEmpty())
                spinEventLoop(250);
        }
        // Gathers what explains a lost job before failing: the server's logs and the list of jobs,
        // where "-W all" includes the completed ones.
        if (pdf.isEmpty()) {
            QString logs;
            for (const char *name : {"log/error_log", "log/access_log"}) {
                QFile log(cupsDir.filePath(QString::fromLatin1(name)));
                log.open(QIODevice::ReadOnly);
                logs += QString::fromUtf8(log.readAll());
            }
            logs += runTool(QStringLiteral("lpstat"), {QStringLiteral("-h"), socketPath, QStringLiteral("-W"),
                                                       QStringLiteral("all"), QStringLiteral("-l"), QStringLiteral("-o")});
            QFAIL(qPrintable(QStringLiteral("no PDF appeared in ") + outDir + QStringLiteral("; cupsd:\n") + logs));
        }
        // Noted before the checks on its text, so that the file is removed even when one of them
        // fails.
        written << pdf;
        // cups-pdf may still be writing the file: read it once its size holds still between two looks
        // and it reads as a document.
        qint64 size = -1;
        // The condition is evaluated again on each try: exchange() stores the present size and
        // returns the one from the try before. With sizes of 4000, 8000 and 8000 the tries compare
        // -1 with 4000, 4000 with 8000 and 8000 with 8000, so the third is the first to go on and
        // read the text.
        QTRY_VERIFY_WITH_TIMEOUT(std::exchange(size, QFileInfo(pdf).size()) == QFileInfo(pdf).size()
                                     && !PdfTools::fileText(pdf).isEmpty(),
                                 kPrintBoundMs);
        const QString text = PdfTools::fileText(pdf);
        QVERIFY2(text.contains(QStringLiteral("GRAND TOTAL")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("309.25")), qPrintable(text));
        // Laid out as measured: the widest lines are whole, not spread past the page's edge.
        QVERIFY2(text.contains(QStringLiteral("Thank you for your visit!")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("GSTIN: 29ABCDE1234F1Z5")), qPrintable(text));
    }
};

DORMEK_TEST_MAIN(TestCupsPrinting)
} // namespace test_cups_printing

#include "test_cups_printing.moc"
