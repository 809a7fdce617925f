#pragma once

namespace options {

// The ten conversion options of the main window as one plain value: what the batch converts
// with and what the settings file keeps, in the file's order. The initial values are the
// defaults that "Default Settings" restores.
struct ConversionOptions {
    int resolution = 300; // dots per inch
    bool antialias = false;
    bool noMetadata = false;
    bool noOutline = false;
    bool noHyperlinks = false;
    bool noText = false;
    bool hide = false; // run the converter without showing its output
    bool selectPages = false;
    int firstPage = 1;
    int lastPage = 1;

    bool operator==(const ConversionOptions&) const = default;
};

} // namespace options
