/*
 * Copies the ten options between the main window's controls and one ConversionOptions value,
 * member by member; reading feeds the batch and the settings file, and writing restores the
 * defaults and the loaded settings.
 */
#include "main_window/option_controls.h"

#include "ui_main_window.h"

options::ConversionOptions ReadOptions(Ui::MainWindow& controls) {
    // A number still being typed counts as the field will show it once taken, even when the
    // window is closed without leaving the field.
    for (QAbstractSpinBox* field :
         {controls.resolutionSpinBox, controls.firstPageSpinBox, controls.lastPageSpinBox})
        field->interpretText();
    // The value starts at its defaults, but each of the ten members is then overwritten from its
    // control, so no default survives into the result.
    options::ConversionOptions values;
    values.resolution = controls.resolutionSpinBox->value();
    values.antialias = controls.antialiasCheckBox->isChecked();
    values.noMetadata = controls.noMetadataCheckBox->isChecked();
    values.noOutline = controls.noOutlineCheckBox->isChecked();
    values.noHyperlinks = controls.noHyperlinksCheckBox->isChecked();
    values.noText = controls.noTextCheckBox->isChecked();
    values.hide = controls.hideOutputCheckBox->isChecked();
    values.selectPages = controls.selectPagesCheckBox->isChecked();
    values.firstPage = controls.firstPageSpinBox->value();
    values.lastPage = controls.lastPageSpinBox->value();
    return values;
}

void WriteOptions(Ui::MainWindow& controls, const options::ConversionOptions& values) {
    controls.resolutionSpinBox->setValue(values.resolution);
    controls.antialiasCheckBox->setChecked(values.antialias);
    controls.noMetadataCheckBox->setChecked(values.noMetadata);
    controls.noOutlineCheckBox->setChecked(values.noOutline);
    controls.noHyperlinksCheckBox->setChecked(values.noHyperlinks);
    controls.noTextCheckBox->setChecked(values.noText);
    controls.hideOutputCheckBox->setChecked(values.hide);
    // Qt emits toggled only when the check state changes, so setting Select Pages to what it
    // already shows leaves the page fields' enabled state as it is.
    controls.selectPagesCheckBox->setChecked(values.selectPages);
    controls.firstPageSpinBox->setValue(values.firstPage);
    controls.lastPageSpinBox->setValue(values.lastPage);
}
