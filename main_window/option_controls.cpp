#include "main_window/option_controls.h"

#include "ui_form_quillmere.h"

options::ConversionOptions ReadOptions(Ui::FormQuillmere& controls) {
    // A number still being typed counts as the field will show it once taken, even when the
    // window is closed without leaving the field.
    for (QAbstractSpinBox* field :
         {controls.JvValidateEditRes, controls.JvSpinEditFrom, controls.JvSpinEditTo})
        field->interpretText();
    options::ConversionOptions values;
    values.resolution = controls.JvValidateEditRes->value();
    values.antialias = controls.CheckBoxAntialias->isChecked();
    values.noMetadata = controls.CheckBoxNoMetadata->isChecked();
    values.noOutline = controls.CheckBoxNoOutline->isChecked();
    values.noHyperlinks = controls.CheckBoxNoHyperlinks->isChecked();
    values.noText = controls.CheckBoxNoText->isChecked();
    values.hide = controls.CheckBoxHide->isChecked();
    values.selectPages = controls.CheckBoxSelectPages->isChecked();
    values.firstPage = controls.JvSpinEditFrom->value();
    values.lastPage = controls.JvSpinEditTo->value();
    return values;
}

void WriteOptions(Ui::FormQuillmere& controls, const options::ConversionOptions& values) {
    controls.JvValidateEditRes->setValue(values.resolution);
    controls.CheckBoxAntialias->setChecked(values.antialias);
    controls.CheckBoxNoMetadata->setChecked(values.noMetadata);
    controls.CheckBoxNoOutline->setChecked(values.noOutline);
    controls.CheckBoxNoHyperlinks->setChecked(values.noHyperlinks);
    controls.CheckBoxNoText->setChecked(values.noText);
    controls.CheckBoxHide->setChecked(values.hide);
    controls.CheckBoxSelectPages->setChecked(values.selectPages);
    controls.JvSpinEditFrom->setValue(values.firstPage);
    controls.JvSpinEditTo->setValue(values.lastPage);
}
