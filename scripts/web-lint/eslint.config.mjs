// ESLint's recommended rules for the web catalog's scripts, which run in browsers as classic
// scripts (not modules), each wrapping its parts in one object on `window`; and for their tests,
// CommonJS files that Node.js runs.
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
  {
    files: ['tests/web/script/*.js'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'commonjs',
      globals: globals.node,
    },
  },
];
