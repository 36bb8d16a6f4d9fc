#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <rapidjson/document.h>
#include <rapidjson/writer.h>
#include <rapidjson/stringbuffer.h>

#include <vector>

namespace Pelix::FileIO {

// Streaming UTF-8 JSON writer. A null name writes a bare value (an array
// element); any other name writes a member of the open object. Inside an
// array every value is an element: a name given there is not written.
class CJsonWriter
{
public:
    CJsonWriter();

    void Int(const char* name, int v);
    void Double(const char* name, double v);
    void Bool(const char* name, bool v);
    void String(const char* name, const QString& v);
    void StartObject(const char* name);
    void EndObject();
    void StartArray(const char* name);
    void EndArray();

    bool Complete() { return m_writer.IsComplete(); }
    QByteArray Text() const;

private:
    void Key(const char* name);
    void Open(bool array);
    void Close();

    using Writer = rapidjson::Writer<rapidjson::StringBuffer>;
    rapidjson::StringBuffer m_buffer;
    Writer m_writer;
    std::vector<bool> m_openIsArray; // the open objects and arrays, innermost last
};

// A parsed JSON document with a cursor: a stack of open objects and arrays.
class CJsonReader
{
public:
    // Parses UTF-8 text (after a byte-order mark, if any); false with a
    // message on malformed input or on an object that holds a name twice.
    bool Parse(const QByteArray& text, QString& error);

    const rapidjson::Value& Root() const { return m_doc; }

    // The member name of the open object, or (null name) the next element of
    // the open array; null when there is none. A member taken counts as read.
    const rapidjson::Value* Take(const char* name);
    // The value Take(name) would give, left untaken.
    const rapidjson::Value* Peek(const char* name) const;

    // The open object has a member of this name.
    bool Has(const char* name) const;

    void Push(const rapidjson::Value* v) { m_frames.push_back({v, 0, {}}); }
    // Closes the open object or array; the names of the members of an
    // object that were never taken are kept for TakeUnread.
    void Pop();
    // The names of the members left unread by the objects closed since the last call.
    QStringList TakeUnread();
    // Counts every member of the objects open from depth on as read.
    void MarkReadFrom(int depth);
    int Depth() const { return static_cast<int>(m_frames.size()); }
    // Elements of the open array not yet taken.
    int RemainingElements() const;

private:
    struct Frame
    {
        const rapidjson::Value* value;
        rapidjson::SizeType next;
        std::vector<bool> taken; // of an object's members, by position
    };

    rapidjson::Document m_doc;
    std::vector<Frame> m_frames;
    QStringList m_unread;
};

} // namespace Pelix::FileIO
