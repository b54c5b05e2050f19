#pragma once

#include "AmfInput.h"

/// One decoding pass over one stream: reads the grammar of AMF 3 values on top of AmfInput.
/// Used by AmfReader, and by AmfRecordDecoder for the members it does not take itself.
class AmfDecoder : public AmfInput
{
public:
    using AmfInput::AmfInput;

    AmfDecodeResult run();

protected:
    bool readValue(QVariant &out);
    /// The value whose marker has just been read (and counted).
    bool readBody(quint8 marker, QVariant &out);
    /// The name of an object's next dynamic member, counted into the expanded size; empty
    /// after the last member.
    bool readDynamicName(QString &name)
    {
        return readString(name) && (name.isEmpty() || addWeight(name.size()));
    }
    bool readTraits(const uchar *headerStart, quint32 header,
                    std::shared_ptr<const AmfTraits> &out);
    bool readCachedTraits(const uchar *headerStart, quint32 header,
                          std::shared_ptr<const AmfTraits> &out, bool &found);
    bool readObject(QVariant &out);
    bool readArray(QVariant &out);
    bool readDate(QVariant &out);
    bool readXml(QVariant &out, bool legacy);
    bool readByteArray(QVariant &out);
    template<typename Vector, typename Item> bool readNumberVector(QVariant &out);
    bool readObjectVector(QVariant &out);
    bool readDictionary(QVariant &out);

private:
    QVarLengthArray<std::shared_ptr<const AmfTraits>, 4> m_traits;
};
