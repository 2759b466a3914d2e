#include "kit/qt/PictureDecoding.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <string_view>
#include <vector>

namespace kit::qt {

namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t bigEndian32(const Bytes& data, std::size_t at)
{
    return (std::uint32_t(data[at]) << 24) | (std::uint32_t(data[at + 1]) << 16) | (std::uint32_t(data[at + 2]) << 8)
        | std::uint32_t(data[at + 3]);
}

bool startsWith(const Bytes& data, std::string_view prefix, std::size_t at = 0)
{
    return data.size() >= at + prefix.size() && std::memcmp(data.data() + at, prefix.data(), prefix.size()) == 0;
}

// Qt's decoders draw a truncated PNG or JPEG with its missing part blank, so the structure is walked
// first: a picture counts only when its data reach the format's end marker.

// PNG: the chunks, each complete with its CRC, up to IEND.
bool pngIsComplete(const Bytes& data)
{
    if (data.size() < 8)
        return false;
    std::size_t at = 8; // the signature
    while (data.size() - at >= 12) {
        std::uint64_t length = bigEndian32(data, at);
        if (at + 12 + length > data.size())
            return false;
        if (startsWith(data, "IEND", at + 4))
            return true;
        at += 12 + length;
    }
    return false;
}

// JPEG: the segments, and after each start of scan its entropy-coded data, up to the end-of-image marker.
// Walking by segment lengths skips the end marker of an embedded thumbnail.
bool jpegIsComplete(const Bytes& data)
{
    const std::size_t size = data.size();
    if (size < 2)
        return false;
    std::size_t at = 2; // SOI
    while (at < size) {
        if (data[at] != 0xff)
            return false;
        while (at < size && data[at] == 0xff)
            ++at;
        if (at >= size)
            return false;
        std::uint8_t marker = data[at++];
        if (marker == 0xd9)
            return true;
        if ((marker >= 0xd0 && marker <= 0xd7) || marker == 0x01)
            continue; // markers without a segment
        if (size - at < 2)
            return false;
        std::size_t length = (std::size_t(data[at]) << 8) | data[at + 1];
        if (length < 2 || size - at < length)
            return false;
        at += length;
        if (marker != 0xda)
            continue;
        // Entropy-coded data end at the first marker that is neither a stuffed zero nor a restart.
        for (;;) {
            if (size - at < 2)
                return false;
            if (data[at] == 0xff && data[at + 1] != 0x00 && data[at + 1] != 0xff
                && !(data[at + 1] >= 0xd0 && data[at + 1] <= 0xd7))
                break;
            ++at;
        }
    }
    return false;
}

// GIF: the header, colour tables, extension and image blocks with their sub-blocks, up to the trailer.
bool gifIsComplete(const Bytes& data)
{
    const std::size_t size = data.size();
    if (size < 13)
        return false;
    std::size_t at = 13;
    auto skipColorTable = [&](std::uint8_t packed) {
        if (packed & 0x80)
            at += 3 * (std::size_t(1) << ((packed & 0x07) + 1));
    };
    auto skipSubBlocks = [&]() {
        while (at < size) {
            std::uint8_t length = data[at++];
            if (length == 0)
                return true;
            at += length;
        }
        return false;
    };
    skipColorTable(data[10]);
    while (at < size) {
        std::uint8_t block = data[at++];
        if (block == 0x3b)
            return true;
        if (block == 0x21) {
            ++at; // the extension's label
            if (!skipSubBlocks())
                return false;
        } else if (block == 0x2c) {
            if (size - at < 9)
                return false;
            std::uint8_t packed = data[at + 8];
            at += 9;
            skipColorTable(packed);
            ++at; // the LZW minimum code size
            if (!skipSubBlocks())
                return false;
        } else {
            return false;
        }
    }
    return false;
}

// WebP: the RIFF container's own length.
bool webpIsComplete(const Bytes& data)
{
    if (data.size() < 12)
        return false;
    std::uint64_t length = std::uint64_t(data[4]) | (std::uint64_t(data[5]) << 8) | (std::uint64_t(data[6]) << 16)
        | (std::uint64_t(data[7]) << 24);
    return data.size() >= 8 + length;
}

// BMP: the file's length as its header gives it.
bool bmpIsComplete(const Bytes& data)
{
    if (data.size() < 6)
        return false;
    std::uint64_t length = std::uint64_t(data[2]) | (std::uint64_t(data[3]) << 8) | (std::uint64_t(data[4]) << 16)
        | (std::uint64_t(data[5]) << 24);
    return data.size() >= length;
}

// The formats that pictures arrive in, with the check that their data are whole where the format tells its
// end. TIFF and ICO point at their parts from a directory, which their decoders check; a cut SVG is malformed
// XML, which the reduction refuses.
struct KnownFormat {
    std::string_view name;
    bool (*isComplete)(const Bytes&);
};

constexpr std::array<KnownFormat, 8> knownFormats { {
    { "png", pngIsComplete },
    { "jpeg", jpegIsComplete },
    { "gif", gifIsComplete },
    { "webp", webpIsComplete },
    { "bmp", bmpIsComplete },
    { "tiff", nullptr },
    { "ico", nullptr },
    { "svg", nullptr },
} };

Bytes bytesOf(const QByteArray& bytes)
{
    return { reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()) };
}

// Qt refuses to decode a picture whose pixels would pass 128 MB. Pictures are decoded at the size they are
// drawn, but a PNG is decoded whole before it is scaled, so the limit lets one of 8000 by 8000 pixels through
// (256 MB); a picture of more is refused when it is decoded, never when its header is read.
void raiseAllocationLimit()
{
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(256); });
}

// An embedded raster picture that the renderer may decode: a data: URI of a format it reads without
// looking elsewhere.
bool isEmbeddedRaster(QStringView href)
{
    QStringView trimmed = href.trimmed();
    for (QLatin1StringView type : { QLatin1StringView("data:image/png"), QLatin1StringView("data:image/jpeg"),
             QLatin1StringView("data:image/jpg"), QLatin1StringView("data:image/gif"),
             QLatin1StringView("data:image/webp") }) {
        if (trimmed.startsWith(type, Qt::CaseInsensitive) && trimmed.size() > type.size()
            && (trimmed[type.size()] == u';' || trimmed[type.size()] == u','))
            return true;
    }
    return false;
}

bool isLocalReference(QStringView href)
{
    QStringView trimmed = href.trimmed();
    return trimmed.startsWith(u'#') || isEmbeddedRaster(trimmed);
}

// How many element copies drawing a document takes through its <use> elements, each of which draws again
// the element it points at with all that element holds. A few kilobytes of uses that point at groups of uses
// draw billions of copies; a use that draws itself never ends.
class UseExpansion {
public:
    void elementStarted(const QString& id) { m_open.push_back(id); }
    void elementEnded() { m_open.pop_back(); }
    // A <use> of the element with that id, inside every element still open.
    void use(const QString& target)
    {
        m_document.push_back(target);
        for (const QString& id : m_open) {
            if (id.isEmpty())
                continue;
            // Each recorded use inside an element is at least one copy when that element is drawn; past the
            // budget the count is over the limit anyway.
            if (++m_recorded > recordBudget)
                return;
            m_uses[id].push_back(target);
        }
    }

    // The copies that the document draws; more than the limit (a cycle among them) when it passes the limit.
    qint64 copies(qint64 limit) const
    {
        if (m_recorded > recordBudget || qint64(m_document.size()) > limit)
            return limit + 1;
        std::map<QString, qint64> done;
        std::set<QString> inProgress;
        // Without recursion: a chain of uses may be as long as the document.
        auto weightOf = [&](const QString& root) -> qint64 {
            struct Frame {
                QString id;
                std::size_t next = 0;
                qint64 sum = 1;
            };
            std::vector<Frame> stack { { root } };
            inProgress.insert(root);
            qint64 result = 0;
            while (!stack.empty()) {
                Frame& frame = stack.back();
                auto found = m_uses.find(frame.id);
                const std::vector<QString>* targets = found == m_uses.end() ? nullptr : &found->second;
                if (!targets || frame.next == targets->size() || frame.sum > limit) {
                    qint64 weight = std::min(frame.sum, limit + 1);
                    inProgress.erase(frame.id);
                    done[frame.id] = weight;
                    stack.pop_back();
                    if (stack.empty())
                        result = weight;
                    else
                        stack.back().sum += weight;
                    continue;
                }
                const QString& target = (*targets)[frame.next++];
                if (auto known = done.find(target); known != done.end())
                    frame.sum += known->second;
                else if (inProgress.count(target))
                    frame.sum = limit + 1;
                else if (m_uses.count(target)) {
                    inProgress.insert(target);
                    stack.push_back({ target });
                } else
                    frame.sum += 1;
            }
            return result;
        };
        qint64 total = 0;
        for (const QString& target : m_document) {
            auto known = done.find(target);
            total += known != done.end() ? known->second : (m_uses.count(target) ? weightOf(target) : 1);
            if (total > limit)
                return limit + 1;
        }
        return total;
    }

private:
    static constexpr qint64 recordBudget = 4 * maximumSvgUseCopies;
    qint64 m_recorded = 0;
    std::vector<QString> m_open;
    std::map<QString, std::vector<QString>> m_uses;
    std::vector<QString> m_document;
};

} // namespace

QByteArray selfContainedSvg(const QByteArray& svg)
{
    QXmlStreamReader reader(svg);
    // Prefixes stay as written, so that the declarations are copied as the attributes they are.
    reader.setNamespaceProcessing(false);
    QByteArray result;
    QXmlStreamWriter writer(&result);
    int depth = 0;
    UseExpansion uses;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::StartElement: {
            if (++depth > maximumSvgDepth)
                return {};
            QXmlStreamAttributes kept;
            bool droppedHref = false;
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                QStringView name = attribute.qualifiedName();
                bool isHref = name == u"href" || name.endsWith(u":href");
                if (isHref && !isLocalReference(attribute.value()))
                    droppedHref = true;
                else
                    kept.append(name.toString(), attribute.value().toString());
            }
            // A picture element that pointed elsewhere has nothing left to draw.
            QStringView name = reader.qualifiedName();
            if (droppedHref && (name == u"image" || name.endsWith(u":image") || name == u"feImage")) {
                --depth;
                reader.skipCurrentElement();
                break;
            }
            writer.writeStartElement(name.toString());
            writer.writeAttributes(kept);
            if (name == u"use" || name.endsWith(u":use")) {
                for (const QXmlStreamAttribute& attribute : kept) {
                    QStringView attributeName = attribute.qualifiedName();
                    if (attributeName == u"href" || attributeName.endsWith(u":href"))
                        uses.use(attribute.value().trimmed().mid(1).toString());
                }
            }
            uses.elementStarted(kept.value(QStringLiteral("id")).toString());
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            uses.elementEnded();
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        default:
            // The document type with its entities, comments, processing instructions (style sheets among
            // them) and entities that point elsewhere are left out.
            break;
        }
    }
    if (reader.hasError() || uses.copies(maximumSvgUseCopies) > maximumSvgUseCopies)
        return {};
    return result;
}

std::optional<PictureHeader> readPictureHeader(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    raiseAllocationLimit();
    // The buffer reads the bytes in place.
    QByteArray view = QByteArray::fromRawData(bytes.constData(), bytes.size());
    QBuffer buffer(&view);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Telling the format looks at the first bytes only, also for an SVG.
    std::string format = reader.format().toLower().toStdString();
    const KnownFormat* known = nullptr;
    for (const auto& candidate : knownFormats) {
        if (candidate.name == format)
            known = &candidate;
    }
    if (!known || (known->isComplete && !known->isComplete(bytesOf(bytes))))
        return std::nullopt;

    PictureHeader header;
    header.format = std::move(format);
    if (header.format == "svg") {
        header.svg = selfContainedSvg(bytes);
        if (header.svg.isEmpty())
            return std::nullopt;
        QSvgRenderer renderer(header.svg);
        if (!renderer.isValid())
            return std::nullopt;
        header.size = renderer.defaultSize();
    } else {
        header.size = reader.size();
    }
    if (header.size.isEmpty())
        return std::nullopt;
    return header;
}

QSize decodedSizeFor(const PictureHeader& header, double scale, double devicePixelRatio)
{
    double factor = scale * devicePixelRatio;
    if (!(factor > 0) || !std::isfinite(factor))
        factor = 1;
    if (header.format != "svg")
        factor = std::min(factor, 1.0);
    double width = header.size.width() * factor;
    double height = header.size.height() * factor;
    double pixels = width * height;
    if (pixels > double(maximumDecodedPixels)) {
        double shrink = std::sqrt(double(maximumDecodedPixels) / pixels);
        width *= shrink;
        height *= shrink;
    }
    return QSize(std::max(1, int(std::lround(width))), std::max(1, int(std::lround(height))));
}

QImage decodePicture(const QByteArray& bytes, const PictureHeader& header, QSize size)
{
    if (size.isEmpty())
        return {};
    if (header.format == "svg") {
        QSvgRenderer renderer(header.svg);
        if (!renderer.isValid())
            return {};
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return {};
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(), QSizeF(size)));
        return image;
    }
    raiseAllocationLimit();
    QByteArray view = QByteArray::fromRawData(bytes.constData(), bytes.size());
    QBuffer buffer(&view);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QByteArray::fromStdString(header.format));
    if (size.width() < header.size.width() || size.height() < header.size.height())
        reader.setScaledSize(header.size.scaled(size, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace kit::qt
