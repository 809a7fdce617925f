/*
 * Builds small PDF documents byte by byte for tests. PageObjects lays out the objects of a plain
 * document, and Write turns any object list into bytes with its cross-reference table and trailer.
 * EncryptedPdf adds an encryption dictionary and seals each content stream with RC4, keyed through
 * MD5. Object numbers follow list positions from 1, so the references written into the
 * dictionaries hold only while PageObjects keeps this order.
 */
#include "tests/support/minimal_pdf.h"

#include <QCryptographicHash>
#include <cstdio>
#include <functional>
#include <vector>

namespace test_support {

namespace {

// Each object of the document: its dictionary, and a stream's content where it has one.
struct PdfObject {
    std::string dictionary;
    std::string stream;
};

// For pages = 2 the list holds seven objects: catalog 1, page tree 2, font 3, then page 4 with
// content 5 and page 6 with content 7, so kids reads "4 0 R 6 0 R ".
std::vector<PdfObject> PageObjects(int pages) {
    std::vector<PdfObject> objects;
    // 1: catalog, 2: page tree, 3: font, then a page and its content stream for each page.
    objects.push_back({"<< /Type /Catalog /Pages 2 0 R >>", {}});
    std::string kids;
    for (int page = 0; page < pages; ++page)
        kids += std::to_string(4 + 2 * page) + " 0 R ";
    objects.push_back(
        {"<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>", {}});
    objects.push_back({"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>", {}});
    for (int page = 0; page < pages; ++page) {
        const int content = 5 + 2 * page;
        objects.push_back({"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources "
                           "<< /Font << /F1 3 0 R >> >> /Contents " +
                               std::to_string(content) + " 0 R >>",
                           {}});
        objects.push_back(
            {{}, "BT /F1 18 Tf 20 40 Td (Page " + std::to_string(page + 1) + ") Tj ET"});
    }
    return objects;
}

// The document's bytes; a stream's content goes through seal, given the object's number.
std::string Write(const std::vector<PdfObject>& objects, const std::string& trailerExtra,
                  const std::function<std::string(int, const std::string&)>& seal) {
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Each offset is where "N 0 obj" starts, counted from the header's first byte, as the
        // cross-reference table needs exact byte positions.
        offsets.push_back(pdf.size());
        const int number = int(i + 1);
        pdf += std::to_string(number) + " 0 obj\n";
        // An empty dictionary marks a stream object; its /Length counts the bytes after sealing.
        if (objects[i].dictionary.empty()) {
            const std::string content = seal(number, objects[i].stream);
            pdf += "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                   "\nendstream";
        } else {
            pdf += objects[i].dictionary;
        }
        pdf += "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // Entry 0 is the head of the free list, so the table counts one more than the objects, as
    // /Size in the trailer does.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[21];
        // Ten digits, a space, five digits, a space, "n", a space and a newline make each entry 20
        // bytes; the buffer of 21 leaves room for the null.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R " +
           trailerExtra + ">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string Md5(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Md5)
        .toStdString();
}

// Key scheduling, then a keystream XORed into the data, so one call both encrypts and decrypts,
// and the output is as long as data.
std::string Rc4(const std::string& key, const std::string& data) {
    unsigned char state[256];
    for (int i = 0; i < 256; ++i)
        state[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + static_cast<unsigned char>(key[std::size_t(i) % key.size()])) % 256;
        std::swap(state[i], state[j]);
    }
    std::string out = data;
    for (std::size_t n = 0, i = 0, j = 0; n < out.size(); ++n) {
        i = (i + 1) % 256;
        j = (j + state[i]) % 256;
        std::swap(state[i], state[j]);
        out[n] = char(static_cast<unsigned char>(out[n]) ^ state[(state[i] + state[j]) % 256]);
    }
    return out;
}

std::string Hex(const std::string& bytes) {
    return "<" + QByteArray::fromStdString(bytes).toHex().toStdString() + ">";
}

} // namespace

std::string MinimalPdf(int pages) {
    return Write(PageObjects(pages), "", [](int, const std::string& content) { return content; });
}

// The standard security handler of PDF 1.4, revision 2: a 40-bit key made from the padded
// password, the owner entry, the permissions and the document's first ID.
std::string EncryptedPdf(const std::string& userPassword) {
    static const std::string kPadding("\x28\xBF\x4E\x5E\x4E\x75\x8A\x41\x64\x00\x4E\x56\xFF\xFA"
                                      "\x01\x08\x2E\x2E\x00\xB6\xD0\x68\x3E\x80\x2F\x0C\xA9\xFE"
                                      "\x64\x53\x69\x7A",
                                      32);
    const auto padded = [](const std::string& password) {
        return (password + kPadding).substr(0, 32);
    };
    const std::string id(16, '\x5A');
    const std::string permissions("\xFC\xFF\xFF\xFF", 4); // -4, little-endian
    // The owner entry is the padded user password encrypted with the first 5 bytes of the MD5 of
    // the padded owner password, fixed here as "owner".
    const std::string owner = Rc4(Md5(padded("owner")).substr(0, 5), padded(userPassword));
    // The file key is the first 5 bytes of the MD5 over the padded user password, owner entry,
    // permissions and ID, in that order; the user entry is then the padding encrypted with it.
    const std::string key = Md5(padded(userPassword) + owner + permissions + id).substr(0, 5);
    const std::string user = Rc4(key, kPadding);

    std::vector<PdfObject> objects = PageObjects(1);
    objects.push_back(
        {"<< /Filter /Standard /V 1 /R 2 /O " + Hex(owner) + " /U " + Hex(user) + " /P -4 >>", {}});
    // With one page the encryption dictionary is the sixth object, so objects.size() after the
    // push is its number.
    const std::string trailer = "/Encrypt " + std::to_string(objects.size()) + " 0 R /ID [" +
                                Hex(id) + " " + Hex(id) + "] ";
    return Write(objects, trailer, [&key](int number, const std::string& content) {
        // The key for each stream appends the object number's low three bytes and two zero
        // generation bytes to the file key: for object 5, key + 05 00 00 00 00. Its MD5 is cut to
        // 10 bytes, the 5 key bytes plus 5.
        const std::string objectKey =
            key + std::string{char(number & 0xFF), char((number >> 8) & 0xFF),
                              char((number >> 16) & 0xFF), '\0', '\0'};
        return Rc4(Md5(objectKey).substr(0, 10), content);
    });
}

} // namespace test_support
