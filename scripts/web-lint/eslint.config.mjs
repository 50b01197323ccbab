// ESLint's recommended rules for the web catalog's scripts, which run in browsers as classic
// scripts (not modules), each wrapping its parts in one object on `window`.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    files: ['**/*.js'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'script',
      globals: globals.browser,
    },
  },
];
