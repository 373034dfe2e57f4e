// Numbers on screen. The report writes 15 significant digits, so a difference of two values
// such as 0.007421 shows its last bits as 0.00742100000000001. The screen shows 12: the noise of
// a subtraction sits at the 16th and 17th digit, and the data carry no more than 12. The report's
// own text stays with the number (the cell's title, copying, downloads).
export const SCREEN_DIGITS = 12;

// `x` as the core hands it over, { value, text }: the text as the report writes it ("%.15G":
// the exponent form E-05 below 0.0001 and from 10^15 up, trailing zeros dropped). Written the
// same way at 12 digits, so from 10^12 up in the exponent form. A whole number (a count, a
// degree of freedom) and anything not finite keep the report's text as it is.
export function screenNumber(x) {
    const { value, text } = x;
    if (!Number.isFinite(value) || !/[.E]/.test(text)) return text;
    const sign = value < 0 ? '-' : '';
    // d.ddddddddddde±X, rounded once from the exact value.
    const [mantissa, exp] = Math.abs(value)
        .toExponential(SCREEN_DIGITS - 1)
        .split('e');
    const digits = mantissa.replace('.', '').replace(/0+$/, '') || '0';
    const e = Number(exp);
    if (e < -4 || e >= SCREEN_DIGITS) {
        const point = digits.length > 1 ? '.' + digits.slice(1) : '';
        const size = String(Math.abs(e)).padStart(2, '0');
        return `${sign}${digits[0]}${point}E${e < 0 ? '-' : '+'}${size}`;
    }
    if (e < 0) return `${sign}0.${'0'.repeat(-e - 1)}${digits}`;
    const whole = digits.slice(0, e + 1).padEnd(e + 1, '0');
    const fraction = digits.slice(e + 1);
    return sign + whole + (fraction ? '.' + fraction : '');
}
