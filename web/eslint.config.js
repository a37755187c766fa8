// The page's lint (npm run lint): ESLint's recommended rules and a few of the code's habits, over
// every script here. The page's modules run in a browser, the service worker in its own scope;
// the tools and the tests run under node, and the tests also hand functions to the page they
// drive, which run there.
import js from '@eslint/js';
import globals from 'globals';

/// The worker's script as the build fills it in: each @NAME@ stands as a number, in place, so
/// that it parses and its findings keep their lines and columns.
const configured = {
  processors: {
    script: {
      preprocess: (text) => [{text: text.replaceAll(/@[A-Z_]+@/g, '0'), filename: 'script.js'}],
      postprocess: ([messages]) => messages,
    },
  },
};

export default [
  {ignores: ['node_modules/']},
  js.configs.recommended,
  {
    rules: {
      'eqeqeq': 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      // A name used before its declaration works only while nothing calls it early.
      'no-use-before-define': ['error', {functions: false, classes: false}],
    },
  },
  {
    files: ['page/**/*.js'],
    languageOptions: {
      // The program's module, a script of its own, declares its factory.
      globals: {...globals.browser, createThermocheck: 'readonly'},
    },
    // The page shows a terminal's text, whose control characters it matches on purpose.
    rules: {'no-control-regex': 'off'},
  },
  {files: ['page/sw.js.in'], plugins: {configured}, processor: 'configured/script'},
  {
    files: ['page/sw.js.in/*.js'],
    languageOptions: {sourceType: 'script', globals: globals.serviceworker},
  },
  {files: ['**/*.mjs', 'eslint.config.js'], languageOptions: {globals: globals.node}},
  {files: ['tests/**/*.mjs'], languageOptions: {globals: globals.browser}},
];
