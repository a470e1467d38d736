// Customers, quotes, orders, delivery notes and delivery items of the example's data.

#include "samples/VidozoData.h"
#include "samples/VidozoDataCSVFile.h"
#include "samples/VidozoDataRandomSource.h"

namespace kv::VidozoData {

namespace {

// Every name here is made up and belongs to no real firm.
constexpr std::array<std::string_view, 30> firmWordsA = {
    "Nordwind",   "Morgentau",    "Elbtal",      "Bergland",   "Sonnenhof", "Weserwerk",
    "Alpenblick", "Isartal",      "Hansa",       "Silberbach", "Grüneiche", "Steinbruch",
    "Lindenhof",  "Kupferschmid", "Rosengarten", "Donauwerk",  "Uferbau",   "Sternfeld",
    "Ahornweg",   "Falkenstein",  "Mühlbach",    "Birkenhain", "Talblick",  "Seehafen",
    "Kranich",    "Wildrose",     "Eichhorst",   "Rabenstein", "Feldmark",  "Waldkirch"};
// With 30 first words and 9 legal forms this allows 5400 firm names, so names can repeat among
// customers; the customer number is what tells them apart.
constexpr std::array<std::string_view, 20> firmWordsB = {
    "Technik",   "Handel",     "Logistik",   "Bau",      "Elektro",  "Sanitär",   "Werkzeug",
    "Maschinen", "Verpackung", "Kunststoff", "Metall",   "Holz",     "Chemie",    "Textil",
    "Papier",    "Glas",       "Farben",     "Antriebe", "Sensorik", "Automation"};
constexpr std::array<std::string_view, 9> legalForms = {
    "GmbH", "GmbH & Co. KG", "AG", "e.K.", "OHG", "UG", "SE", "KG", "GbR"};
constexpr std::array<std::string_view, 8> countries = {"Germany", "Austria", "Switzerland", "Netherlands",
                                                       "Belgium", "France",  "Poland",      "Denmark"};
constexpr std::array<std::string_view, 5> paymentTerms = {
    "14 days net", "30 days net", "30 days 2 % / 10 days", "Prepayment", "60 days net"};
constexpr std::array<std::string_view, 8> streets = {
    "Industriestraße", "Am Kiesweg", "Bahnhofsallee", "Gewerbering",
    "Hafenstraße",     "Werkstraße", "Lindenallee",   "Wilhelmine-Brandt-Straße"};
constexpr std::array<std::string_view, 5> quoteStates = {"Draft", "Sent", "Accepted", "Declined", "Expired"};
constexpr std::array<std::string_view, 5> orderStates = {"Open", "In production", "Shipped", "Closed",
                                                         "Cancelled"};
constexpr std::array<std::string_view, 8> carriers = {
    "Pakto", "Kurvo", "Zippa", "Velox", "Runo", "Spedition Kern", "Spedition Vogel", "Own fleet"};
constexpr std::array<std::string_view, 5> deliveryStates = {"Packed", "Handed over", "In transit",
                                                            "Delivered", "Returned"};

// The fallback where a city is missing from the coordinate table: the middle of Germany.
constexpr std::pair<double, double> germanyCentre = {51.1657, 10.4515};

} // namespace

// Customer i gets the key 100000 + i, and the other writers refer to customers by drawing an index
// below their count and adding the same base, so the base must change everywhere at once. Each
// row's values are drawn into locals first and written afterwards, which lets the column order
// change without moving the draws.
Result writeCustomers(const QString& folder, int count, const Clock& clock)
{
    auto file =
        CSVFile::open(dataFilePath(folder, "customers.csv"),
                      {"Number", "Name", "City", "Country", "VAT ID", "Customer Since", "Payment Terms",
                       "Marketing Consent", "Keep Until", "Address", "Latitude", "Longitude"});
    if (!file) return std::unexpected(file.error());
    const QDate today = clock.today();
    // Each writer has its own seed, so adding or removing a draw in one changes that file's rows
    // and leaves the other files as they were.
    RandomSource random(0x6c79409f6bf5c844);
    std::string name;
    std::string address;
    for (int i = 0; i < count; ++i) {
        // Kept in a local because both the date column and the date ten years later are made from
        // its view.
        const DayText since = dateText(int(random.below(901)), 0, today);
        // The index is used unchecked, so 41 must not exceed the number of entries in cities().
        const City& city = cities()[std::size_t(random.below(41))];
        // value_or returns a copy, so the shifts below change this customer's position and not the
        // table.
        auto [latitude, longitude] = cityCoordinates(city.name).value_or(germanyCentre);
        // Moves the point by up to 0.04 degrees north or south, about 4.4 km, so customers of one
        // city do not lie on top of each other. The longitude range is wider because a degree of
        // longitude is shorter at this latitude: 0.06 degrees is roughly 4.2 km.
        latitude = latitude + (random.fraction() - 0.5) * 0.08;
        longitude = longitude + (random.fraction() - 0.5) * 0.12;
        const std::string_view a = random.pick(firmWordsA);
        const std::string_view b = random.pick(firmWordsB);
        // assign() drops the previous customer's text, so the string can be reused from row to
        // row.
        name.assign(a).append(" ").append(b).append(" ").append(random.pick(legalForms));
        const std::string_view country = random.pick(countries);
        // Runs from 100000000 to 999999999, which is always nine digits.
        const std::int64_t vat = 100000000 + random.below(900000000);
        const std::string_view terms = random.pick(paymentTerms);
        // True for about 34 of 100 customers.
        const bool consent = random.fraction() < 0.34;
        const std::string keepUntil = shiftYear(since.view(), 10);
        const std::string_view street = random.pick(streets);
        const std::int64_t houseNumber = random.below(140) + 1;
        // Runs from 10115 to 99998, so it has five digits without padding.
        const std::int64_t postcode = 10115 + random.below(89884);
        address.assign(street).append(" ").append(std::to_string(houseNumber)).append(", ");
        address.append(std::to_string(postcode)).append(" ").append(city.name);

        file->key("K-", 100000 + i, 6).text(name).text(city.name).text(country).key("DE", vat, 9);
        file->text(since.view()).text(terms).text(consent ? "yes" : "no").text(keepUntil).text(address);
        file->fixed(latitude, 4).fixed(longitude, 4).endRow();
    }
    return file->close();
}

// Quote i gets the key 1000000 + i, the base that writeOrders adds to a drawn index to name a
// quote.
Result writeQuotes(const QString& folder, int count, int customers, const Clock& clock)
{
    auto file = CSVFile::open(dataFilePath(folder, "quotes.csv"),
                              {"Number", "Customer", "Date", "Valid Until", "Net", "VAT", "Gross", "Status"});
    if (!file) return std::unexpected(file.error());
    const QDate today = clock.today();
    RandomSource random(0xc4ed05bfe0840f39);
    for (int i = 0; i < count; ++i) {
        const DayText date = dateText(int(random.below(861)), 0, today);
        // 400 to 48000, to which the next draw adds a fraction before rounding to cents.
        const std::int64_t whole = 400 + random.below(47601);
        const double net = roundToCents(double(whole) + random.fraction());
        // Rounded before the gross is formed: a net of 1000.55 gives 190.1045, so 190.10 is
        // printed and the gross is 1190.65.
        const double vat = roundToCents(net * 0.19);
        const std::int64_t customer = random.below(customers);
        const DayText validUntil = dateText(int(random.below(861)) + 30, 0, today);
        file->key("AN-", 1000000 + i, 7)
            .key("K-", 100000 + customer, 6)
            .text(date.view())
            .text(validUntil.view());
        file->fixed(net, 2).fixed(vat, 2).fixed(vat + net, 2).text(random.pick(quoteStates)).endRow();
    }
    return file->close();
}

// The customer and quote counts must be those the two files were written with, so that the drawn
// keys name existing rows. A count of zero still works: below() then gives 0, and the order refers
// to the first key.
Result writeOrders(const QString& folder, int count, int customers, int quotes, const Clock& clock)
{
    auto file = CSVFile::open(dataFilePath(folder, "orders.csv"),
                              {"Number", "Customer", "Quote", "Date", "Net", "Status"});
    if (!file) return std::unexpected(file.error());
    const QDate today = clock.today();
    RandomSource random(0x1d60cae05512562e);
    for (int i = 0; i < count; ++i) {
        file->key("AB-", 2000000 + i, 7);
        // The draws sit in separate statements, which run in the order written; reordering these
        // lines changes the generated values as well as the columns.
        file->key("K-", 100000 + random.below(customers), 6);
        file->key("AN-", 1000000 + random.below(quotes), 7);
        file->text(dateText(int(random.below(881)), 0, today).view());
        // A whole amount from 400 to 48000, printed with two decimals.
        file->fixed(double(400 + random.below(47601)), 2);
        file->text(random.pick(orderStates)).endRow();
    }
    return file->close();
}

// Note i gets the key 3000000 + i, which writeDeliveryItems uses for its parents; customer and
// order are drawn by index.
Result writeDeliveryNotes(const QString& folder, int count, int customers, int orders, const Clock& clock)
{
    auto file = CSVFile::open(dataFilePath(folder, "delivery-notes.csv"),
                              {"Number", "Customer", "Order", "Date", "Carrier", "Tracking", "Status"});
    if (!file) return std::unexpected(file.error());
    const QDate today = clock.today();
    RandomSource random(0x75d49000c9a09d23);
    for (int i = 0; i < count; ++i) {
        file->key("LS-", 3000000 + i, 7);
        file->key("K-", 100000 + random.below(customers), 6);
        file->key("AB-", 2000000 + random.below(orders), 7);
        file->text(dateText(int(random.below(891)), 0, today).view());
        file->text(random.pick(carriers));
        file->key("", 100000000 + random.below(900000000), 12);
        file->text(random.pick(deliveryStates)).endRow();
    }
    return file->close();
}

// Spreads count items over the notes and numbers them within each note. It takes no clock, as no
// column holds a date.
Result writeDeliveryItems(const QString& folder, int count, int deliveryNotes)
{
    auto file = CSVFile::open(dataFilePath(folder, "delivery-items.csv"),
                              {"Position", "Description", "Quantity", "Unit", "Article", "Delivery Note"});
    if (!file) return std::unexpected(file.error());
    RandomSource random(0xce4855213e2ee418);
    // No index from 0 up equals -1, so the first item counts as the start of a new note.
    std::int64_t previousNote = -1;
    int position = 1;
    for (int i = 0; i < count; ++i) {
        const std::int64_t note = parentIndex(i, deliveryNotes, count);
        // Depends on the items of a note being adjacent: notes 0, 0, 0, 1 give positions 1, 2, 3,
        // 1.
        position = note != previousNote ? 1 : position + 1;
        previousNote = note;
        // As with the cities, the index is unchecked, so articles() needs at least 24 entries.
        const Article& article = articles()[std::size_t(random.below(24))];
        file->integer(position).text(article.name);
        // Quantities run from 1 to 40; the added 1 rules out an item with none.
        file->integer(random.below(40) + 1).text(article.unit);
        file->key("ART-", 1000 + random.below(9000), 4);
        file->key("LS-", 3000000 + note, 7).endRow();
    }
    return file->close();
}

} // namespace kv::VidozoData
