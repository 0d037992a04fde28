// Headers, percent-encoding, reason phrases and body inflation of the HTTP client.

#include "platform/http/http_client.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace http {
namespace {

// ASCII case-insensitive comparison, used for header names and encoding names.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Strips spaces, tabs, CR and LF from both ends; text made only of these gives an empty string.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// Inflates with the given window bits; false when the data are not of that form.
bool inflateWith(std::string_view body, int windowBits, std::string& out) {
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return false;
    // zlib's input pointer is not const, but inflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    out.clear();
    char buffer[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        // Each pass fills at most the 16 KiB buffer and appends what was written; the loop goes on
        // while inflate returns Z_OK and stops on the stream end, on exhausted input or on an
        // error.
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
        // A gzip body may hold several members one after the other.
        if (status == Z_STREAM_END && stream.avail_in > 0 && windowBits > MAX_WBITS) {
            // Leftover input after a stream end is read as a further stream only with the
            // auto-detecting window bits above MAX_WBITS; the reset keeps the output gathered so
            // far.
            inflateReset(&stream);
            status = Z_OK;
        }
    }
    inflateEnd(&stream);
    // True only when the last stream ended cleanly; truncated or corrupt data give false and leave
    // partial output in out.
    return status == Z_STREAM_END;
}

} // namespace

void Headers::add(std::string name, std::string value) {
    m_items.push_back({std::move(name), std::move(value)});
}

void Headers::insertFirst(std::string name, std::string value) {
    m_items.insert(m_items.begin(), {std::move(name), std::move(value)});
}

void Headers::set(std::string name, std::string value) {
    // Drops every header of that name, in any case, before appending one, so set leaves exactly
    // one.
    remove(name);
    add(std::move(name), std::move(value));
}

void Headers::remove(std::string_view name) {
    std::erase_if(m_items, [&](const Header& h) { return sameName(h.name, name); });
}

// Returns the first header of that name, trimmed; later duplicates are ignored.
std::optional<std::string> Headers::value(std::string_view name) const {
    const auto it =
        std::find_if(m_items.begin(), m_items.end(), [&](const Header& h) { return sameName(h.name, name); });
    if (it == m_items.end())
        return std::nullopt;
    return trimmed(it->value);
}

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text) {
        // Leaves the RFC 3986 unreserved characters as they are; every other byte, including space
        // and each byte of a multibyte UTF-8 character, becomes %XX in upper-case hex, e.g. '/'
        // (0x2F) gives %2F.
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    // Joins the pairs as name=value with '&'; spaces become %20, not '+', so ("a","1"),("b c","2")
    // gives a=1&b%20c=2.
    for (const auto& [name, value] : fields)
        out += (out.empty() ? "" : "&") + percentEncode(name) + "=" + percentEncode(value);
    return out;
}

std::string statusText(int status) {
    static const std::map<int, std::string> kTexts = {
        {100, "Continue"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {204, "No Content"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {409, "Conflict"},
        {410, "Gone"},
        {415, "Unsupported Media Type"},
        {422, "Unprocessable Entity"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
    };
    const auto it = kTexts.find(status);
    // Codes missing from the table give an empty string.
    return it == kTexts.end() ? std::string() : it->second;
}

std::string inflateBody(std::string_view body, std::string_view encoding) {
    std::string out;
    if (body.empty())
        return out;
    // 15 + 32: zlib or gzip, told apart by the header. A "deflate" body sent without its zlib wrapper
    // (as some servers do) is raw deflate.
    if (inflateWith(body, MAX_WBITS + 32, out) ||
        (sameName(encoding, "deflate") && inflateWith(body, -MAX_WBITS, out)))
        return out;
    // Throws a protocol Error when neither form inflates; a gzip body never gets the raw-deflate
    // retry.
    throw Error(Error::Kind::protocol, "O servidor declarou o corpo da resposta como " +
                                           std::string(encoding) + ", mas ele não pôde ser descompactado");
}

} // namespace http
