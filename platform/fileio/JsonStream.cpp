#include "platform/fileio/JsonStream.h"

#include <rapidjson/error/en.h>

#include <QRegularExpression>

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace Pelix::FileIO {

CJsonWriter::CJsonWriter() : m_writer(m_buffer) {}

void CJsonWriter::Key(const char* name)
{
    const bool element = !m_openIsArray.empty() && m_openIsArray.back();
    if (name && !element)
        m_writer.Key(name, static_cast<rapidjson::SizeType>(std::strlen(name)));
}

void CJsonWriter::Open(bool array)
{
    m_openIsArray.push_back(array);
}

void CJsonWriter::Close()
{
    if (!m_openIsArray.empty())
        m_openIsArray.pop_back();
}

void CJsonWriter::Int(const char* name, int v)
{
    Key(name);
    m_writer.Int(v);
}

void CJsonWriter::Double(const char* name, double v)
{
    Key(name);
    // JSON has no NaN or infinity: a value that does not exist is null.
    if (std::isfinite(v))
        m_writer.Double(v);
    else
        m_writer.Null();
}

void CJsonWriter::Bool(const char* name, bool v)
{
    Key(name);
    m_writer.Bool(v);
}

void CJsonWriter::String(const char* name, const QString& v)
{
    Key(name);
    const QByteArray utf8 = v.toUtf8();
    m_writer.String(utf8.constData(), static_cast<rapidjson::SizeType>(utf8.size()));
}

void CJsonWriter::StartObject(const char* name)
{
    Key(name);
    m_writer.StartObject();
    Open(false);
}

void CJsonWriter::EndObject()
{
    m_writer.EndObject();
    Close();
}

void CJsonWriter::StartArray(const char* name)
{
    Key(name);
    m_writer.StartArray();
    Open(true);
}

void CJsonWriter::EndArray()
{
    m_writer.EndArray();
    Close();
}

QByteArray CJsonWriter::Text() const
{
    return QByteArray(m_buffer.GetString(), static_cast<qsizetype>(m_buffer.GetSize()));
}

namespace {

// Passes parse events to a document, converting the text of every number
// itself (correctly rounded), so no number goes through RapidJSON's own
// conversion.
class NumberTextHandler
{
public:
    explicit NumberTextHandler(rapidjson::Document& doc) : m_doc(doc) {}

    bool Null() { return m_doc.Null(); }
    bool Bool(bool b) { return m_doc.Bool(b); }
    bool Int(int i) { return m_doc.Int(i); }
    bool Uint(unsigned u) { return m_doc.Uint(u); }
    bool Int64(std::int64_t i) { return m_doc.Int64(i); }
    bool Uint64(std::uint64_t u) { return m_doc.Uint64(u); }
    bool Double(double d) { return m_doc.Double(d); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return IsText(s, n) && m_doc.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return IsText(s, n) && m_doc.Key(s, n, copy); }
    bool StartObject() { return m_doc.StartObject(); }
    bool EndObject(rapidjson::SizeType n) { return m_doc.EndObject(n); }
    bool StartArray() { return m_doc.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { return m_doc.EndArray(n); }

    bool RawNumber(const char* s, rapidjson::SizeType n, bool)
    {
        const char* end = s + n;
        if (std::find_first_of(s, end, ".eEIN", ".eEIN" + 5) == end) {
            std::int64_t i = 0;
            if (const auto r = std::from_chars(s, end, i); r.ec == std::errc() && r.ptr == end)
                return i >= INT_MIN && i <= INT_MAX ? m_doc.Int(static_cast<int>(i)) : m_doc.Int64(i);
        }
        double d = 0.0;
        const auto r = std::from_chars(s, end, d);
        if (r.ptr != end || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
            return false;
        if (r.ec == std::errc::result_out_of_range) {
            // Below the range of a double it is zero; beyond it, the file is refused.
            const std::string_view t(s, n);
            const bool tiny = t.find("e-") != t.npos || t.find("E-") != t.npos;
            if (!tiny) {
                m_outOfRange = QString::fromUtf8(s, static_cast<qsizetype>(n));
                return false;
            }
            d = t.front() == '-' ? -0.0 : 0.0;
        }
        return m_doc.Double(d);
    }

    // The number text that stopped the parse, being beyond the range of a double.
    const QString& OutOfRange() const { return m_outOfRange; }
    // Whether a string holding a lone surrogate stopped the parse.
    bool LoneSurrogate() const { return m_loneSurrogate; }

private:
    // The parser refuses a high surrogate (\uD800 to \uDBFF) that no low one
    // follows, but passes a low one (\uDC00 to \uDFFF) alone, encoded as
    // the three bytes ED B0..BF xx: no character, which text would read as
    // three replacement characters. Refused alike.
    bool IsText(const char* s, rapidjson::SizeType n)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(s);
        for (rapidjson::SizeType i = 0; i + 1 < n; ++i)
            if (bytes[i] == 0xED && bytes[i + 1] >= 0xA0) {
                m_loneSurrogate = true;
                return false;
            }
        return true;
    }

    rapidjson::Document& m_doc;
    QString m_outOfRange;
    bool m_loneSurrogate = false;
};

// A member name no object may hold: one that holds a NUL character (read
// and shown, it would be cut at it), or one its object holds twice.
struct NameFault
{
    QString name;     // \u0000 for a NUL, as the file writes it
    QString where;    // the object that holds it ("Materials > Records[2]"); empty for the root
    bool nul = false; // holds a NUL, else held twice
};

QString NameText(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).replace(QChar(u'\0'), QStringLiteral("\\u0000"));
}

// The first name fault of the document's objects, or none when every name
// is sound (and for a number, string, true, false or null
// standing alone). Walks with its own stack (a deeply nested file cannot
// exhaust the call stack) and names the way to an object only when it holds
// a faulty name.
std::optional<NameFault> FirstFaultyName(const rapidjson::Value& root)
{
    if (!root.IsObject() && !root.IsArray())
        return {};
    struct Container
    {
        const rapidjson::Value* value;
        int parent;       // index in the visited list, -1 for the root
        QString step;     // the member name or "[n]" that leads to it from its parent
    };
    std::vector<Container> visited{{&root, -1, QString()}};
    std::vector<int> pending{0};
    const auto whereIs = [&visited](int index) {
        QString where;
        for (int i = index; i > 0; i = visited[static_cast<std::size_t>(i)].parent) {
            const QString& step = visited[static_cast<std::size_t>(i)].step;
            const bool joined = where.isEmpty() || where.startsWith(QLatin1Char('['));
            where = step + (joined ? QString() : QStringLiteral(" > ")) + where;
        }
        return where;
    };
    const auto visit = [&](const rapidjson::Value& v, int parent, auto&& step) {
        if (v.IsObject() || v.IsArray()) {
            visited.push_back({&v, parent, step()});
            pending.push_back(static_cast<int>(visited.size()) - 1);
        }
    };
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        const rapidjson::Value& value = *visited[static_cast<std::size_t>(index)].value;
        if (value.IsArray()) {
            for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
                visit(value[i], index, [i] { return QStringLiteral("[%1]").arg(i + 1); });
            continue;
        }
        std::vector<std::string_view> names;
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
            const std::string_view name(it->name.GetString(), it->name.GetStringLength());
            if (name.find('\0') != name.npos)
                return NameFault{NameText(name), whereIs(index), true};
            names.push_back(name);
            visit(it->value, index, [name] { return NameText(name); });
        }
        std::sort(names.begin(), names.end());
        const auto twice = std::adjacent_find(names.begin(), names.end());
        if (twice != names.end())
            return NameFault{NameText(*twice), whereIs(index)};
    }
    return {};
}

// The refusal of a name fault.
QString NameFaultText(const NameFault& fault)
{
    if (fault.nul)
        return QStringLiteral("the name \"%1\"%2 holds a NUL character (\\u0000), which no name may hold")
            .arg(fault.name, fault.where.isEmpty() ? QString() : QStringLiteral(" in ") + fault.where);
    return fault.where.isEmpty() ? QStringLiteral("the file holds \"%1\" twice").arg(fault.name)
                                 : QStringLiteral("\"%1\" appears twice in %2").arg(fault.name, fault.where);
}

// UTF-8 text may start with a byte-order mark, which is not part of the JSON.
QByteArrayView WithoutByteOrderMark(const QByteArray& text)
{
    QByteArrayView view(text);
    return view.startsWith("\xEF\xBB\xBF") ? view.sliced(3) : view;
}

} // namespace

bool CJsonReader::Parse(const QByteArray& bytes, QString& error)
{
    // Iterative parsing: deep nesting in a damaged file cannot exhaust the stack.
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNanAndInfFlag
                               | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag;
    m_frames.clear();
    const QByteArrayView text = WithoutByteOrderMark(bytes);
    // The parser takes a NUL byte for the end of the text: what follows it
    // would go unread.
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0) {
        m_doc.SetNull();
        error = QStringLiteral("malformed JSON at byte %1: a NUL byte, which no JSON text may hold")
                    .arg(nul + bytes.size() - text.size());
        return false;
    }
    rapidjson::ParseResult result;
    QString outOfRange;
    auto generator = [&](rapidjson::Document& doc) {
        NumberTextHandler handler(doc);
        rapidjson::MemoryStream stream(text.constData(), static_cast<std::size_t>(text.size()));
        rapidjson::Reader reader;
        result = reader.Parse<flags>(stream, handler);
        outOfRange = handler.OutOfRange();
        if (handler.LoneSurrogate())
            result.Set(rapidjson::kParseErrorStringUnicodeSurrogateInvalid, result.Offset());
        return !result.IsError();
    };
    m_doc.SetNull();
    m_doc.Populate(generator);
    if (result.IsError()) {
        m_doc.SetNull();
        const std::size_t byte = result.Offset() + static_cast<std::size_t>(bytes.size() - text.size());
        if (result.Code() == rapidjson::kParseErrorNumberTooBig)
            outOfRange = QString::fromUtf8(text.sliced(result.Offset(), std::min<qsizetype>(24, text.size() - qsizetype(result.Offset())))
                                               .toByteArray())
                             .section(QRegularExpression(QStringLiteral("[^-+.eE0-9]")), 0, 0);
        error = !outOfRange.isEmpty()
                    ? QStringLiteral("number out of range at byte %1: %2 is beyond the range of a double")
                          .arg(byte)
                          .arg(outOfRange)
                    : QStringLiteral("malformed JSON at byte %1: %2")
                          .arg(byte)
                          .arg(QString::fromUtf8(rapidjson::GetParseError_En(result.Code())));
        return false;
    }
    // A name given twice would be read once and the other silently dropped
    // (or, for a module, read twice): the file is ambiguous. A name holding a
    // NUL would be read, and named in a warning, as the text before it.
    if (const std::optional<NameFault> fault = FirstFaultyName(m_doc)) {
        m_doc.SetNull();
        error = NameFaultText(*fault);
        return false;
    }
    return true;
}

const rapidjson::Value* CJsonReader::Peek(const char* name) const
{
    if (m_frames.empty())
        return nullptr;
    const Frame& top = m_frames.back();
    if (name) {
        if (!top.value->IsObject())
            return nullptr;
        const auto it = top.value->FindMember(name);
        return it == top.value->MemberEnd() ? nullptr : &it->value;
    }
    if (!top.value->IsArray() || top.next >= top.value->Size())
        return nullptr;
    return &(*top.value)[top.next];
}

const rapidjson::Value* CJsonReader::Take(const char* name)
{
    if (m_frames.empty())
        return nullptr;
    Frame& top = m_frames.back();
    if (name) {
        if (!top.value->IsObject())
            return nullptr;
        const auto it = top.value->FindMember(name);
        if (it == top.value->MemberEnd())
            return nullptr;
        top.taken.resize(top.value->MemberCount());
        top.taken[static_cast<std::size_t>(it - top.value->MemberBegin())] = true;
        return &it->value;
    }
    if (!top.value->IsArray() || top.next >= top.value->Size())
        return nullptr;
    return &(*top.value)[top.next++];
}

void CJsonReader::Pop()
{
    if (m_frames.empty())
        return;
    const Frame& top = m_frames.back();
    if (top.value->IsObject()) {
        rapidjson::SizeType i = 0;
        for (auto it = top.value->MemberBegin(); it != top.value->MemberEnd(); ++it, ++i)
            if (i >= top.taken.size() || !top.taken[i])
                m_unread << QString::fromUtf8(it->name.GetString(), static_cast<qsizetype>(it->name.GetStringLength()));
    }
    m_frames.pop_back();
}

QStringList CJsonReader::TakeUnread() { return std::exchange(m_unread, {}); }

void CJsonReader::MarkReadFrom(int depth)
{
    for (std::size_t i = static_cast<std::size_t>(std::max(depth - 1, 0)); i < m_frames.size(); ++i)
        if (m_frames[i].value->IsObject())
            m_frames[i].taken.assign(m_frames[i].value->MemberCount(), true);
}

bool CJsonReader::Has(const char* name) const
{
    if (m_frames.empty() || !m_frames.back().value->IsObject())
        return false;
    return m_frames.back().value->HasMember(name);
}

int CJsonReader::RemainingElements() const
{
    if (m_frames.empty() || !m_frames.back().value->IsArray())
        return 0;
    return static_cast<int>(m_frames.back().value->Size() - m_frames.back().next);
}

} // namespace Pelix::FileIO
