// Stylelint's standard rules for the web catalog's stylesheet files, with two of its choices
// turned to what the catalog keeps.
export default {
  extends: ['stylelint-config-standard'],
  rules: {
    // The top and bottom bands' classes keep the names of the classic catalog's stylesheet
    // (Top1, Top2, Bot1), which the pages of both catalogs carry.
    'selector-class-pattern': [
      '^([a-z][a-z0-9]*)(-[a-z0-9]+)*$|^(Top|Bot)[0-9]$',
      {message: 'Expected a class in kebab-case, or one of the classic bands (Top1, Top2, Bot1)'},
    ],
    // min-width and max-width in media queries: phones whose browsers predate the range form
    // (Safari before 16.4) still read them.
    'media-feature-range-notation': 'prefix',
  },
};
