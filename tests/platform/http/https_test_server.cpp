/*
 * Starts Python helper scripts as child processes, an HTTPS server and a CONNECT proxy, and talks
 * to them only through files in a private temporary folder. The server reads its routes from
 * routes.json, which is rewritten on every change. It appends each request it receives to
 * requests.jsonl, which requests() parses back. Both helpers report their listening port by
 * writing a port file, which startAndWaitForPort polls. A shell script generates the test PKI once
 * per process, and each object kills its helper before deleting its folder.
 */
#include "https_test_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <strings.h>

namespace testing_https {
namespace {

// VARNO_SOURCE_DIR overrides the compiled-in default, so the scripts are found wherever the tests
// run from.
std::filesystem::path sourceFolder() {
    const char* root = std::getenv("VARNO_SOURCE_DIR");
    return std::filesystem::path(root ? root : VARNO_SOURCE_DIR_DEFAULT) / "tests/platform/http";
}

// mkdtemp replaces the trailing XXXXXX in place, hence the writable string buffer; failure throws
// instead of returning an unusable path.
std::filesystem::path makeTempFolder(const char* pattern) {
    std::string name = (std::filesystem::temp_directory_path() / pattern).string();
    if (!mkdtemp(name.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return name;
}

struct PkiHolder {
    TestPki pki;
    PkiHolder() {
        pki.folder = makeTempFolder("varno-pki-XXXXXX");
        QProcess make;
        make.start("bash", {QString::fromStdString((sourceFolder() / "make_test_pki.sh").string()),
                            QString::fromStdString(pki.folder.string())});
        // Waits up to 60 s; a timeout or a non-zero exit throws with the script's error output.
        if (!make.waitForFinished(60000) || make.exitCode() != 0)
            throw std::runtime_error("make_test_pki.sh failed: " + make.readAllStandardError().toStdString());
    }
    // Deletes the generated keys and certificates when the holder is destroyed at program exit.
    ~PkiHolder() { std::filesystem::remove_all(pki.folder); }
};

const char* python() {
    // Prefers the system interpreter and otherwise leaves the lookup to PATH.
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// Starts the script and waits for the port file it writes once it listens; a loaded machine may take
// seconds to get there.
int startAndWaitForPort(QProcess& process, const QStringList& arguments,
                        const std::filesystem::path& portFile) {
    process.start(python(), arguments);
    int port = 0;
    // Polls every 20 ms for up to 60000 ms and stops early if the script exits. Until the file
    // exists and holds a number, the read fails and port stays 0. waitForFinished(20) serves as
    // the pause and returns at once if the script ends.
    for (int waited = 0; port == 0 && waited < 60000 && process.state() != QProcess::NotRunning;
         waited += 20) {
        std::ifstream in(portFile);
        if (!(in >> port))
            process.waitForFinished(20);
    }
    // Still 0 means the script exited or never wrote the file, so its error output goes into the
    // exception.
    if (port == 0)
        throw std::runtime_error("the test server did not start: " +
                                 process.readAllStandardError().toStdString());
    return port;
}

} // namespace

std::string TestPki::read(const char* file) const {
    // Reads in binary so DER and PFX bytes come back unchanged.
    std::ifstream in(folder / file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const TestPki& testPki() {
    // Built on first use, so the PKI script runs at most once per process.
    static PkiHolder holder;
    return holder.pki;
}

// Case-insensitive, and the first match wins. An absent header gives an empty string, which is why
// hasHeader exists separately.
std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    return {};
}

bool RecordedRequest::hasHeader(const std::string& name) const {
    for (const auto& entry : headers)
        if (strcasecmp(entry.first.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

HttpsTestServer::HttpsTestServer(bool requireClientCertificate)
    : m_folder(makeTempFolder("varno-https-XXXXXX")), m_process(std::make_unique<QProcess>()) {
    const TestPki& pki = testPki();
    // Written before the script starts, so routes.json already exists when the script reads its
    // config.
    writeRoutes();
    QStringList arguments{QString::fromStdString((sourceFolder() / "https_test_server.py").string()),
                          "--config",
                          QString::fromStdString((m_folder / "routes.json").string()),
                          "--log",
                          QString::fromStdString((m_folder / "requests.jsonl").string()),
                          "--cert",
                          QString::fromStdString(pki.path("server.pem")),
                          "--key",
                          QString::fromStdString(pki.path("server.key")),
                          "--client-ca",
                          QString::fromStdString(pki.path("ca.pem")),
                          "--port-file",
                          QString::fromStdString((m_folder / "port").string()),
                          "--lifetime",
                          "120"};
    if (requireClientCertificate)
        arguments << "--require-client-cert";
    m_port = startAndWaitForPort(*m_process, arguments, m_folder / "port");
}

HttpsTestServer::~HttpsTestServer() {
    // Killed and waited for before the folder is removed, so the script no longer writes into it.
    m_process->kill();
    m_process->waitForFinished(5000);
    std::filesystem::remove_all(m_folder);
}

std::string HttpsTestServer::baseUrl() const {
    return "https://127.0.0.1:" + std::to_string(m_port);
}

// Replaces any answers already set for this method and path, then rewrites the file so that it
// always matches m_routes.
void HttpsTestServer::route(const std::string& methodAndPath, std::vector<Answer> answers) {
    QJsonArray list;
    for (const Answer& answer : answers) {
        QJsonObject headers;
        for (const auto& [name, value] : answer.headers)
            headers[QString::fromStdString(name)] = QString::fromStdString(value);
        list.append(QJsonObject{{"status", answer.status},
                                {"body", QString::fromStdString(answer.body)},
                                {"headers", headers},
                                {"encoding", QString::fromStdString(answer.encoding)}});
    }
    m_routes[QString::fromStdString(methodAndPath)] = list;
    writeRoutes();
}

void HttpsTestServer::clearRoutes() {
    m_routes = {};
    writeRoutes();
}

void HttpsTestServer::writeRoutes() const {
    const std::filesystem::path temporary = m_folder / "routes.json.new";
    // The stream is a temporary, flushed and closed at the end of this statement and so before the
    // rename.
    std::ofstream(temporary) << QJsonDocument(QJsonObject{{"routes", m_routes}}).toJson().toStdString();
    // The rename replaces routes.json in one step, so a reader never sees a half-written file.
    std::filesystem::rename(temporary, m_folder / "routes.json");
}

// Rereads the whole log on every call; a missing log, as after clearRequests, gives an empty list.
std::vector<RecordedRequest> HttpsTestServer::requests() const {
    std::vector<RecordedRequest> out;
    std::ifstream log(m_folder / "requests.jsonl");
    for (std::string line; std::getline(log, line);) {
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        RecordedRequest r{o["method"].toString().toStdString(), o["path"].toString().toStdString(),
                          o["query"].toString().toStdString(),  {},
                          o["body"].toString().toStdString(),   o["client"].toString().toStdString()};
        // Headers arrive as [name, value] pairs, keeping their order and any repeats.
        for (const auto& pair : o["headers"].toArray())
            r.headers.emplace_back(pair.toArray()[0].toString().toStdString(),
                                   pair.toArray()[1].toString().toStdString());
        out.push_back(std::move(r));
    }
    return out;
}

void HttpsTestServer::clearRequests() {
    // Removing a file that does not exist is not an error, so clearing twice does no harm.
    std::filesystem::remove(m_folder / "requests.jsonl");
}

ConnectProxy::ConnectProxy(const std::string& user, const std::string& password)
    : m_folder(makeTempFolder("varno-proxy-XXXXXX")), m_process(std::make_unique<QProcess>()) {
    const QStringList arguments{QString::fromStdString((sourceFolder() / "connect_proxy.py").string()),
                                "--credentials",
                                QString::fromStdString(user + ":" + password),
                                "--port-file",
                                QString::fromStdString((m_folder / "port").string()),
                                "--log",
                                QString::fromStdString((m_folder / "tunnels.log").string()),
                                "--lifetime",
                                "120"};
    m_port = startAndWaitForPort(*m_process, arguments, m_folder / "port");
}

ConnectProxy::~ConnectProxy() {
    m_process->kill();
    m_process->waitForFinished(5000);
    std::filesystem::remove_all(m_folder);
}

// One tunnel per log line, in the order the proxy wrote them.
std::vector<std::string> ConnectProxy::tunnels() const {
    std::vector<std::string> out;
    std::ifstream log(m_folder / "tunnels.log");
    for (std::string line; std::getline(log, line);)
        out.push_back(line);
    return out;
}

} // namespace testing_https
