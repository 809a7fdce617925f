#pragma once

#include <QString>
#include <string>
#include <string_view>

// Every web address that the program opens or fetches. Each is a fixed text; only the maker's
// host comes from the build (QUILLMERE_MAKER_HOST), so that a copy built for testing never
// sends traffic to a host that we do not own.
namespace web_addresses {

// The maker's web host, as configured at build time.
inline constexpr char MakerHost[] = QUILLMERE_MAKER_HOST;

// The program's page on the maker's site. The About window's links to it add the query, the
// update offer opens it without.
inline constexpr char ProgramPagePath[] = "/GeneralTools/SoftwareQuillmere.php";
inline constexpr char VisitQuery[] = "b2=1";

// The version page that the version check fetches from the maker's host (no leading slash).
inline constexpr char VersionPagePath[] = "GeneralTools/Versions/QuillmereVersion.html";

// The home pages of the converter and of the libraries behind it.
inline constexpr char ConverterPage[] = "http://jwilk.net/software/pdf2djvu";
inline constexpr char DjVuLibrePage[] = "http://djvu.sourceforge.net/";
inline constexpr char PopplerPage[] = "http://poppler.freedesktop.org/";
inline constexpr char PstreamsPage[] = "http://pstreams.sourceforge.net/";

// The payment service's donation form.
inline constexpr char DonationHost[] = "www.paypal.com";
inline constexpr char DonationPath[] = "/cgi-bin/webscr";

// The maker's domain: the host without a leading "www.".
inline std::string MakerDomain(std::string_view host = MakerHost) {
    constexpr std::string_view www = "www.";
    if (host.substr(0, www.size()) == www)
        host.remove_prefix(www.size());
    return std::string(host);
}

// The e-mail address of the maker's payment account, at the maker's domain.
inline std::string PaymentAccount(std::string_view host = MakerHost) {
    return "donate@" + MakerDomain(host);
}

// An e-mail address as the donation form takes it in its query: the at sign written "%40"
// and every dot "%2e". Host names hold nothing else that needs encoding.
inline std::string EncodeAccount(std::string_view address) {
    std::string encoded;
    for (const char c : address) {
        if (c == '@')
            encoded += "%40";
        else if (c == '.')
            encoded += "%2e";
        else
            encoded += c;
    }
    return encoded;
}

// The program's page without query, as the update offer opens it.
inline QString ProgramPage(std::string_view host = MakerHost) {
    return QStringLiteral("http://") + QString::fromLatin1(host.data(), qsizetype(host.size())) +
           QLatin1String(ProgramPagePath);
}

// The program's page as the About window's Visit button and the maker's name open it.
inline QString VisitPage(std::string_view host = MakerHost) {
    return ProgramPage(host) + QLatin1Char('?') + QLatin1String(VisitQuery);
}

// The donation form, filled in for the maker's payment account.
inline QString DonationPage(std::string_view host = MakerHost) {
    const std::string query = "cmd=_xclick"
                              "&business=" +
                              EncodeAccount(PaymentAccount(host)) +
                              "&item_name=Velnoth"
                              "&no_shipping=0"
                              "&no_note=1"
                              "&tax=0"
                              "&currency_code=EUR"
                              "&lc=GB"
                              "&bn=PP%2dDonationsBF"
                              "&charset=UTF%2d8";
    return QStringLiteral("https://") + QLatin1String(DonationHost) + QLatin1String(DonationPath) +
           QLatin1Char('?') + QString::fromStdString(query);
}

} // namespace web_addresses
